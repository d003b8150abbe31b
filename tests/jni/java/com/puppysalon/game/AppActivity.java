package com.puppysalon.game;

import java.util.ArrayList;
import java.util.List;

// Stands in for the app's activity: records each ad request for the test to read back.
public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();
    private static int count = 0;

    public static void loadAd(int kind) { record("loadAd " + kind); }
    public static void showAd(int kind) { record("showAd " + kind); }
    public static void hideAd(int kind) { record("hideAd " + kind); }

    static synchronized void record(String call) {
        count++;
        if (calls.size() < 100) calls.add(call);
    }

    // The calls since the last take, comma-separated, oldest first (the first hundred).
    public static synchronized String takeCalls() {
        String out = String.join(",", calls);
        calls.clear();
        return out;
    }

    // Every call since the last take of the count.
    public static synchronized int takeCount() {
        int n = count;
        count = 0;
        return n;
    }
}
