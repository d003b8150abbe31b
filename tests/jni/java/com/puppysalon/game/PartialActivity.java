package com.puppysalon.game;

// An activity the native side must survive: hideAd has the wrong signature and showAd throws.
public final class PartialActivity {
    public static void loadAd(int kind) { AppActivity.record("partial loadAd " + kind); }
    public static void showAd(int kind) { throw new IllegalStateException("no ad ready"); }
    public static void hideAd(String kind) { AppActivity.record("partial hideAd " + kind); }
}
