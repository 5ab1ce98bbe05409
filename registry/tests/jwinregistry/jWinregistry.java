package jwinregistry;

/** The server's view of the registry library: the native methods it binds to. */
public class jWinregistry {
    static {
        System.loadLibrary("Halvern");
    }

    public native String getDllVersion();
    public native void displayRegistry();
    public native void SetRegistryKey(String name);
    public native void WriteINIValue(String section, String key, String value);
    public native String GetINIValue(String section, String key, String def, double size);
    public native String GetLocalMachineStringValue(String section, String key, String def, double size);
    public native void WriteLocalMachineStringValue(String section, String key, String value);
    public native int GetLocalMachineInt(String section, String key, int def);
    public native boolean WriteLocalMachineInt(String section, String key, int value);
    public native boolean WriteProfileInt(String section, String key, int value);
    public native int GetProfileInt(String section, String key, int def);
}
