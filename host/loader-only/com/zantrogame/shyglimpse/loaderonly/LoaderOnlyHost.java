package com.zantrogame.shyglimpse.loaderonly;

/** Reachable only through a class loader of its own, as an app's classes are from an engine thread. */
public final class LoaderOnlyHost {
    private LoaderOnlyHost() {}

    public static int answer() {
        return 42;
    }
}
