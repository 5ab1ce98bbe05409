import jwinregistry.jWinregistry;

/**
 * How fast the server reads through the native methods: one thread, then several at once, each
 * reading values that exist. Prints the reads per second; fails only when a read is wrong.
 */
public class HalvernReadRate {
    private static final int VALUES = 100;

    private static long readMany(jWinregistry reg, int count, int offset) {
        long wrong = 0;
        for (int i = 0; i < count; i++) {
            int n = (i + offset) % VALUES;
            if (!("value " + n).equals(reg.GetLocalMachineStringValue("Rate", "v" + n, "?", 0))) {
                wrong++;
            }
        }
        return wrong;
    }

    private static double rate(jWinregistry reg, int threads, int perThread) throws Exception {
        long[] wrong = new long[threads];
        Thread[] workers = new Thread[threads];
        long start = System.nanoTime();
        for (int t = 0; t < threads; t++) {
            final int index = t;
            workers[t] = new Thread(() -> wrong[index] = readMany(reg, perThread, index));
            workers[t].start();
        }
        for (Thread w : workers) {
            w.join();
        }
        double seconds = (System.nanoTime() - start) / 1e9;
        for (long w : wrong) {
            if (w != 0) {
                throw new IllegalStateException(w + " reads gave a wrong value");
            }
        }
        return threads * (double) perThread / seconds;
    }

    public static void main(String[] args) throws Exception {
        int perThread = args.length > 0 ? Integer.parseInt(args[0]) : 20000;
        jWinregistry reg = new jWinregistry();
        reg.SetRegistryKey("Varuno Plexim");
        for (int n = 0; n < VALUES; n++) {
            reg.WriteLocalMachineStringValue("Rate", "v" + n, "value " + n);
        }
        readMany(reg, perThread / 4, 0);  // warm up the virtual machine
        double one = rate(reg, 1, perThread);
        double eight = rate(reg, 8, perThread);
        System.out.printf("Java reads/s, 1 thread: %.0f%n", one);
        System.out.printf("Java reads/s, 8 threads together: %.0f (%.2fx one thread)%n", eight,
                          eight / one);
    }
}
