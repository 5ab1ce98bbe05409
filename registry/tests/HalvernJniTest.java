import jwinregistry.jWinregistry;

/** Reads what the native side wrote, writes values for it to check, and probes odd arguments. */
public class HalvernJniTest {
    private static int failures = 0;

    private static void expect(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAILED: " + what);
            failures++;
        }
    }

    public static void main(String[] args) {
        jWinregistry reg = new jWinregistry();
        expect("1.0.1".equals(reg.getDllVersion()), "version");
        reg.SetRegistryKey("Varuno Plexim");

        expect("native text".equals(reg.GetLocalMachineStringValue("Application Manager", "FromNative", "?", 100)),
               "string written natively");
        expect(reg.GetLocalMachineInt("Application Manager", "NativeInt", 0) == 1234, "int written natively");
        expect("user text".equals(reg.GetINIValue("Trace", "FromNative", "?", 100)), "profile string");
        expect(reg.GetProfileInt("Trace", "NativeInt", 0) == -77, "profile int");

        reg.WriteLocalMachineStringValue("Application Manager", "FromJava", "java text");
        reg.WriteINIValue("Trace", "FromJava", "secret value");
        expect(reg.WriteLocalMachineInt("Application Manager", "JavaInt", 4321), "write int");
        expect(reg.WriteProfileInt("Trace", "JavaInt", 99), "write profile int");

        expect("d\u00e9faut".equals(reg.GetINIValue("Trace", "Accented", "d\u00e9faut", 0)), "non-ASCII default");
        expect("d\u00e9faut".equals(reg.GetINIValue("Trace", "Accented", "x", 0)), "non-ASCII stored");

        // Null strings must not bring the virtual machine down.
        String def = "kept";
        expect(reg.GetINIValue(null, "k", def, 0) == def, "null section returns the default object");
        expect(reg.GetLocalMachineStringValue("S", null, def, 0) == def, "null key returns the default object");
        expect(reg.GetINIValue("S", "k", null, 0) == null, "null default");
        expect(reg.GetLocalMachineInt(null, "k", 5) == 0, "null section int");
        expect(!reg.WriteProfileInt("S", null, 5), "null key write");
        reg.WriteINIValue(null, null, null);
        reg.WriteLocalMachineStringValue("S", "k", null);
        reg.SetRegistryKey(null);
        reg.displayRegistry();

        if (failures > 0) {
            System.exit(1);
        }
        System.out.println("java round trip passed");
    }
}
