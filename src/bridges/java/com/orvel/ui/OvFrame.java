package com.orvel.ui;

/** Interface services for Java code, through the engine's native methods. */
public final class OvFrame {
    private OvFrame() {}
}
