#pragma once
// The application object: the four callbacks the platform drives.

class GameApplication {
public:
    // Before the view is made: the context attributes (RGBA 8/8/8/8, depth 24, stencil 8, no multisampling).
    void initGLContextAttrs();
    // The start-up sequence; runs the loading scene as the first scene. Returns true.
    bool applicationDidFinishLaunching();
    // Stops the frame loop; audio is left alone.
    void applicationDidEnterBackground();
    // Restarts the frame loop; audio is left alone.
    void applicationWillEnterForeground();
};
