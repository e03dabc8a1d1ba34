package com.orvel.xpi;

/** Reached from Java through the engine's native methods, which are registered as the machine starts. */
public final class Matrix {
    private Matrix() {}
}
