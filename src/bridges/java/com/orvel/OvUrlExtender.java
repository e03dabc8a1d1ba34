package com.orvel;

/** Downloads of the URLs the engine's own client does not take. */
public final class OvUrlExtender {
    private OvUrlExtender() {}
}
