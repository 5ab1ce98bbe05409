// Halvern: registry access for the SMS server. The server's Java class jwinregistry.jWinregistry
// calls the process-wide instance through its native methods; native callers may use CHalvern
// directly.
//
// A string that a getter returns is the caller's, allocated with malloc, who releases it with
// free(); except an empty string, which is always the library's own and is never freed (the
// result after a key failure is one). A null pointer means the allocation failed.
//
// A registry store that cannot be read (damaged, locked past the wait, unreadable) is reported on
// standard output with its file; the call then fails as a key failure does.
#pragma once

#define HALVERN_API __attribute__((visibility("default")))

class HALVERN_API CHalvern {
  public:
    CHalvern();
    CHalvern(const CHalvern& other);
    CHalvern& operator=(const CHalvern& other);

    // Virtual, in this order: native callers may reach them through the table.
    virtual void WriteLocalMachineStringValue(char* section, char* value, char* data);
    virtual void WriteINIValue(char* section, char* value, char* data);
    virtual ~CHalvern();

    char* GetINIValue(char* section, char* value, char* defaultValue, unsigned long size);
    int GetLocalMachineInt(char* section, char* value, int defaultValue);
    char* GetLocalMachineStringValue(char* section, char* value, char* defaultValue,
                                     unsigned long size);
    int GetProfileIntA(char* section, char* value, int defaultValue);
    void SetRegistryKey(char* name);
    bool WriteLocalMachineInt(char* section, char* value, int data);
    bool WriteProfileInt(char* section, char* value, int data);

    static char* getVersion();

    static constexpr unsigned kKeySize = 1024;

  private:
    int m_reserved;  // copied with the object, otherwise unused
    char m_key[kKeySize];
};

extern "C++" HALVERN_API int fnHalvern();
extern HALVERN_API int nHalvern;
