package com.zantrogame.shyglimpse;

import java.io.File;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.TreeSet;
import javax.xml.parsers.DocumentBuilderFactory;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;

/**
 * What the reference host does for a player in the desktop window: share texts go
 * to the clipboard, web pages open with the desktop's opener, the ranking shows the
 * saved progress; each says so in one line on stderr. Scripted and headless runs only
 * record (the program sets SHYGLIMPSE_HOST_ACTS=1 for a player's window). Tools are run
 * as argument vectors, never through a shell, and only the game's own addresses
 * ({@link HostLinks}) are opened.
 */
public final class DesktopActions {
    private final boolean acts;
    private final List<String> opener;
    private final List<String> clipboard;
    private final File save;
    private final PrintStream out;

    /**
     * @param opener the command that opens an address given as its last argument (empty: none)
     * @param clipboard the command that takes a text on its standard input (empty: none)
     * @param save the settings store's file, "UserDefault.xml"
     */
    public DesktopActions(boolean acts, List<String> opener, List<String> clipboard, File save, PrintStream out) {
        this.acts = acts;
        this.opener = opener;
        this.clipboard = clipboard;
        this.save = save;
        this.out = out;
    }

    /** As the program asks: SHYGLIMPSE_HOST_ACTS, SHYGLIMPSE_SAVE, xdg-open and xclip from PATH. */
    static DesktopActions fromEnvironment(PrintStream out) {
        String save = System.getenv("SHYGLIMPSE_SAVE");
        return new DesktopActions("1".equals(System.getenv("SHYGLIMPSE_HOST_ACTS")), onPath("xdg-open"),
                onPath("xclip", "-selection", "clipboard"), save == null ? null : new File(save), out);
    }

    public void share(String text) {
        if (!acts) {
            return;
        }
        if (clipboard.isEmpty() || !run(clipboard, text)) {
            out.println("host: share text (no clipboard tool): " + text);
            return;
        }
        out.println("host: the share text is on the clipboard");
    }

    public void openPage(String page) {
        if (!acts) {
            return;
        }
        String address = HostLinks.addressOf(page);
        if (address == null) {
            out.println("host: no address for the page \"" + page + "\"");
            return;
        }
        List<String> command = new ArrayList<String>(opener);
        command.add(address);
        if (opener.isEmpty() || !run(command, null)) {
            out.println("host: open " + address + " in a browser (no opener)");
            return;
        }
        out.println("host: opened " + address);
    }

    public void showRanking() {
        if (acts) {
            out.println("host: ranking: " + progress());
        }
    }

    /** "stages 1 to 3 unlocked, cleared: 1, 2" from the saved keys of the progress store. */
    String progress() {
        int unlocked = 1;
        TreeSet<Integer> cleared = new TreeSet<Integer>();
        if (save != null && save.isFile()) {
            try {
                NodeList entries = DocumentBuilderFactory.newInstance().newDocumentBuilder().parse(save)
                        .getDocumentElement().getChildNodes();
                for (int i = 0; i < entries.getLength(); ++i) {
                    if (!(entries.item(i) instanceof Element)) {
                        continue;
                    }
                    Element entry = (Element) entries.item(i);
                    String key = entry.getAttribute("key");
                    String value = entry.getTextContent().trim();
                    if (key.equals("ShyGlimpse_UnlockedStageNumber")) {
                        unlocked = Math.max(1, Integer.parseInt(value));
                    } else if (key.startsWith("ShyGlimpse_StageClear_") && value.equals("true")) {
                        cleared.add(Integer.valueOf(key.substring("ShyGlimpse_StageClear_".length())));
                    }
                }
            } catch (Exception e) {
                return "the saved progress cannot be read (" + save + ": " + e.getMessage() + ")";
            }
        }
        StringBuilder text = new StringBuilder(unlocked == 1 ? "stage 1 unlocked" : "stages 1 to " + unlocked + " unlocked");
        text.append(", cleared: ");
        if (cleared.isEmpty()) {
            text.append("none yet");
        }
        String separator = "";
        for (Integer stage : cleared) {
            text.append(separator).append(stage);
            separator = ", ";
        }
        return text.toString();
    }

    // Started and left to run: an opener or a clipboard owner may stay after the call.
    private boolean run(List<String> command, String input) {
        try {
            ProcessBuilder builder = new ProcessBuilder(command);
            builder.redirectOutput(ProcessBuilder.Redirect.INHERIT).redirectError(ProcessBuilder.Redirect.INHERIT);
            Process process = builder.start();
            OutputStream stdin = process.getOutputStream();
            if (input != null) {
                stdin.write(input.getBytes(StandardCharsets.UTF_8));
            }
            stdin.close();
            return true;
        } catch (IOException e) {
            out.println("host: " + command.get(0) + " does not start: " + e.getMessage());
            return false;
        }
    }

    private static List<String> onPath(String program, String... arguments) {
        String path = System.getenv("PATH");
        for (String folder : (path == null ? "" : path).split(File.pathSeparator)) {
            File candidate = new File(folder, program);
            if (!folder.isEmpty() && candidate.isFile() && candidate.canExecute()) {
                List<String> command = new ArrayList<String>();
                command.add(candidate.getPath());
                command.addAll(Arrays.asList(arguments));
                return command;
            }
        }
        return new ArrayList<String>();
    }
}
