package com.orvel;

/** The interface's localised texts, looked up by the engine. */
public final class Resource {
    private Resource() {}
}
