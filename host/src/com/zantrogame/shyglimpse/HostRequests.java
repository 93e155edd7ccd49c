package com.zantrogame.shyglimpse;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.io.UnsupportedEncodingException;
import java.util.ArrayList;
import java.util.List;

/**
 * The log of every request the native core made to a host, in order, as
 * "name(arg, arg)" with strings in double quotes. Tests read it back with
 * {@link #take()}; when echo is on (system property "shyglimpse.host.echo" set
 * to "true", or {@link #setEcho}), each request is also printed to stderr as
 * "host: name(args)".
 */
public final class HostRequests {
    private static final List<String> requests = new ArrayList<String>();
    private static boolean echo = Boolean.getBoolean("shyglimpse.host.echo");
    private static PrintStream out;

    private HostRequests() {}

    public static synchronized void record(String name, Object... arguments) {
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; i < arguments.length; ++i) {
            if (i > 0) {
                line.append(", ");
            }
            Object argument = arguments[i];
            if (argument instanceof String) {
                line.append('"').append(argument).append('"');
            } else {
                line.append(argument);
            }
        }
        String request = line.append(')').toString();
        requests.add(request);
        if (echo) {
            echoStream().println("host: " + request);
        }
    }

    /** Every request recorded since the last call, one per line; clears the log. */
    public static synchronized String take() {
        StringBuilder all = new StringBuilder();
        for (String request : requests) {
            all.append(request).append('\n');
        }
        requests.clear();
        return all.toString();
    }

    public static synchronized void setEcho(boolean on) {
        echo = on;
    }

    // UTF-8 whatever the locale, so Japanese texts print as they are.
    static synchronized PrintStream echoStream() {
        if (out == null) {
            try {
                out = new PrintStream(new FileOutputStream(FileDescriptor.err), true, "UTF-8");
            } catch (UnsupportedEncodingException e) {
                out = System.err;
            }
        }
        return out;
    }
}
