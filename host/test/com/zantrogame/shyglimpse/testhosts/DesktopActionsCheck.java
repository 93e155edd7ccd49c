package com.zantrogame.shyglimpse.testhosts;

import com.zantrogame.shyglimpse.DesktopActions;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/**
 * The desktop host's actions with stand-ins for the opener and the clipboard (shell
 * lines that write what they were given into files of FOLDER):
 *   java -cp host.jar:test-hosts.jar ...DesktopActionsCheck FOLDER APPS_ADDRESS
 * Exit 1 with a line per fault.
 */
public final class DesktopActionsCheck {
    private static int faults = 0;

    private DesktopActionsCheck() {}

    public static void main(String[] args) throws Exception {
        File folder = new File(args[0]);
        String appsAddress = args[1];
        folder.mkdirs();
        File opened = new File(folder, "opened");
        File copied = new File(folder, "clipboard");
        File save = new File(folder, "UserDefault.xml");
        opened.delete();
        copied.delete();
        List<String> opener = Arrays.asList("/bin/sh", "-c", "printf '%s\\n' \"$1\" > '" + opened + "'", "opener");
        List<String> clipboard = Arrays.asList("/bin/sh", "-c", "cat > '" + copied + "'");
        ByteArrayOutputStream said = new ByteArrayOutputStream();
        PrintStream out = new PrintStream(said, true, "UTF-8");

        // A scripted or headless run only records: nothing is run, nothing is said.
        DesktopActions recordsOnly = new DesktopActions(false, opener, clipboard, save, out);
        recordsOnly.openPage("zantro_appinfo");
        recordsOnly.share("text");
        recordsOnly.showRanking();
        Thread.sleep(300);
        check(!opened.exists() && !copied.exists() && said.size() == 0, "a run that only records acted");

        DesktopActions acts = new DesktopActions(true, opener, clipboard, save, out);
        acts.openPage("zantro_appinfo");
        check(waitFor(opened).equals(appsAddress + "\n"), "the opener was given " + read(opened));
        // Only the game's own addresses: a page name that is an address is not opened.
        opened.delete();
        acts.openPage("file:///etc/passwd");
        Thread.sleep(300);
        check(!opened.exists(), "an address the game does not have was opened");

        // Quotes, ';' and "$(...)" reach the clipboard as they are: no shell sees the text.
        String text = "見つけた！ 'a' ; $(echo b) \"c\"\n【Storeはコチラ☆】";
        acts.share(text);
        check(waitFor(copied).equals(text), "the clipboard got " + read(copied));

        save.delete();
        acts.showRanking();
        Files.write(save.toPath(), ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n"
                + "  <integer key=\"ShyGlimpse_UnlockedStageNumber\">3</integer>\n"
                + "  <bool key=\"ShyGlimpse_StageClear_2\">true</bool>\n"
                + "  <bool key=\"ShyGlimpse_StageClear_1\">true</bool>\n"
                + "  <bool key=\"ShyGlimpse_StageClear_3\">false</bool>\n"
                + "</userDefaultRoot>\n").getBytes(StandardCharsets.UTF_8));
        acts.showRanking();
        String lines = new String(said.toByteArray(), StandardCharsets.UTF_8);
        for (String expected : new String[] {"host: opened " + appsAddress,
                 "host: no address for the page \"file:///etc/passwd\"", "host: the share text is on the clipboard",
                 "host: ranking: stage 1 unlocked, cleared: none yet",
                 "host: ranking: stages 1 to 3 unlocked, cleared: 1, 2"}) {
            check(lines.contains(expected + "\n"), "missing the line \"" + expected + "\" in:\n" + lines);
        }

        // Without the tools the player is still told.
        said.reset();
        DesktopActions bare = new DesktopActions(true, Collections.<String>emptyList(),
                Collections.<String>emptyList(), save, out);
        bare.openPage("zantro_appinfo");
        bare.share("text");
        String told = new String(said.toByteArray(), StandardCharsets.UTF_8);
        check(told.equals("host: open " + appsAddress + " in a browser (no opener)\n"
                + "host: share text (no clipboard tool): text\n"), "without tools: " + told);
        System.exit(faults == 0 ? 0 : 1);
    }

    private static void check(boolean holds, String fault) {
        if (!holds) {
            System.err.println("DesktopActionsCheck: " + fault);
            ++faults;
        }
    }

    // The stand-ins run on their own: up to five seconds for their file to be complete.
    private static String waitFor(File file) throws Exception {
        for (int i = 0; i < 100 && !file.exists(); ++i) {
            Thread.sleep(50);
        }
        Thread.sleep(100);
        return read(file);
    }

    private static String read(File file) {
        try {
            return new String(Files.readAllBytes(file.toPath()), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return "(nothing: " + e.getMessage() + ")";
        }
    }
}
