#pragma once
// Gives the engine's Java calls, the ad bridge's road to the activity, the app's Java VM.

namespace eng {
class Engine;
}

// Puts a JVM-backed Java-call service into ENGINE, using the VM that JNI_OnLoad remembered; call it
// once the engine exists. Before JNI_OnLoad the engine keeps its no-VM service and this returns false.
bool installJavaCalls(eng::Engine& engine);
