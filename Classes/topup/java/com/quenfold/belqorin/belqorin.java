package com.quenfold.belqorin;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * The desktop stand-in of the app's Java part. The phone build's main class
 * owns the store, the social dialogs, the advertisements and leaving the app;
 * on the desktop nothing is bought, shared or shown. This class keeps the
 * contract the game relies on: every addBuy(id) that succeeds is answered by
 * exactly one addBuyCppFunction(id), a finished share by
 * addFacebookCppFunction(1) and a finished invite by addFacebookCppFunction(2),
 * and a declined action by nothing. The answers come from a worker thread of
 * this class, as a store's own thread would answer. Every call is noted so
 * the native side's tests can read back what was asked.
 */
public class belqorin {
    static native void addBuyCppFunction(int id);

    static native void addFacebookCppFunction(int kind);

    private static final ExecutorService answers = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "belqorin-store");
        t.setDaemon(true);
        return t;
    });
    private static final List<String> calls = new ArrayList<>();
    private static volatile boolean declining = Boolean.getBoolean("belqorin.decline");
    private static volatile boolean throwing = false;

    private static void note(String call) {
        synchronized (calls) {
            calls.add(call);
        }
        if (throwing) throw new IllegalStateException("desktop stand-in told to fail: " + call);
    }

    public static void addBuy(int id) {
        note("addBuy " + id);
        if (!declining) answers.execute(() -> addBuyCppFunction(id));
    }

    public static void openDialogShare(int a, int b, int c, int d) {
        note("openDialogShare " + a + " " + b + " " + c + " " + d);
        if (!declining) answers.execute(() -> addFacebookCppFunction(1));
    }

    public static void openDialogInvite() {
        note("openDialogInvite");
        if (!declining) answers.execute(() -> addFacebookCppFunction(2));
    }

    public static void addInterstitialAd() { note("addInterstitialAd"); }

    public static void showVideoAd() { note("showVideoAd"); }

    public static void showInterstitialAd() { note("showInterstitialAd"); }

    public static void starGame() { note("starGame"); }

    public static void postMessageToFB() { note("postMessageToFB"); }

    public static void addExit() { note("addExit"); }

    public static void addAds() { note("addAds"); }

    public static void addAds2() { note("addAds2"); }

    public static void removeAds() { note("removeAds"); }

    // ---- desktop controls, for tests and scripted runs ----

    /** The calls noted since the last take, one per line, and forgets them. */
    public static String takeCalls() {
        synchronized (calls) {
            String all = String.join("\n", calls);
            calls.clear();
            return all;
        }
    }

    /** Declined: purchases, shares and invites fail and nothing answers. */
    public static void setDeclining(boolean on) { declining = on; }

    /** Every call throws after it is noted (a broken Java part). */
    public static void setThrowing(boolean on) { throwing = on; }

    /** Waits until every answer queued so far has been delivered. */
    public static void awaitAnswers() throws Exception {
        answers.submit(() -> { }).get(10, TimeUnit.SECONDS);
    }
}
