// Compound files through libgsf's OLE2 reader and writer.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "vpx/ole/storage.h"

namespace vpx::ole {

namespace {

// A reference to a GObject, released when the holder goes.
template <typename T>
class GRef {
  public:
    // Takes over one reference that the caller owns; a null object is allowed and released by no
    // one.
    explicit GRef(T* object = nullptr) : object_(object) {}
    ~GRef() {
        if (object_ != nullptr) {
            g_object_unref(object_);
        }
    }
    // Copying would release the same reference twice.
    GRef(const GRef&) = delete;
    GRef& operator=(const GRef&) = delete;
    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

  private:
    T* object_;
};

class GErrorHolder {
  public:
    ~GErrorHolder() {
        if (error_ != nullptr) {
            g_error_free(error_);
        }
    }
    // Handed to a libgsf call that fills in a GError on failure; the holder frees it.
    GError** out() { return &error_; }
    std::string text() const {
        return error_ != nullptr && error_->message != nullptr ? error_->message : "unknown reason";
    }

  private:
    GError* error_ = nullptr;
};

// Corrupt files can describe directory cycles or absurd trees; real documents are shallow.
constexpr int kMaxDepth = 32;

// fileSize bounds the sum of all stream sizes: each stream must fit in what the file has left
// after the streams already read.
struct ReadLimits {
    std::string path;
    std::uintmax_t fileSize = 0;
    std::uintmax_t bytesRead = 0;
};

[[noreturn]] void Fail(const ReadLimits& limits, const std::string& why) {
    throw StorageError("cannot read compound file \"" + limits.path + "\": " + why);
}

Bytes ReadWholeStream(GsfInput* input, const std::string& name, ReadLimits& limits) {
    const gsf_off_t size = gsf_input_size(input);
    // With a 10000-byte file and 8000 bytes already read, a stream claiming 3000 fails here before
    // any buffer is made; a negative size fails too.
    if (size < 0 || static_cast<std::uintmax_t>(size) > limits.fileSize - limits.bytesRead) {
        Fail(limits, "stream \"" + name + "\" claims " + std::to_string(size) +
                         " bytes, more than the file holds");
    }
    Bytes data(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < data.size()) {
        // Reads at most 64 KiB per call.
        const std::size_t chunk = std::min<std::size_t>(data.size() - done, 1 << 16);
        if (gsf_input_read(input, chunk, data.data() + done) == nullptr) {
            Fail(limits, "stream \"" + name + "\" is truncated or damaged");
        }
        done += chunk;
    }
    limits.bytesRead += data.size();
    return data;
}

void ReadDirectory(GsfInfile* dir, Storage& target, ReadLimits& limits, int depth) {
    if (depth > kMaxDepth) {
        Fail(limits, "storages nest too deeply");
    }
    std::array<std::uint8_t, 16> clsid{};
    // The class id is set only when libgsf reports one; otherwise the target keeps the id it has.
    if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(dir), clsid.data())) {
        target.SetClassId(Guid::FromBytes(clsid));
    }
    const int count = gsf_infile_num_children(dir);
    for (int i = 0; i < count; ++i) {
        const char* rawName = gsf_infile_name_by_index(dir, i);
        // A name libgsf cannot give becomes empty and is left to the target's name checks, whose
        // StorageError ReadCompoundFile rewords.
        const std::string name = rawName != nullptr ? rawName : "";
        GRef<GsfInput> child(gsf_infile_child_by_index(dir, i));
        if (!child) {
            Fail(limits, "element \"" + name + "\" cannot be opened");
        }
        // A child counts as a storage only when it is an infile reporting a non-negative child
        // count; every other child is read as a stream.
        if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
            ReadDirectory(GSF_INFILE(child.get()), target.CreateStorage(name), limits, depth + 1);
        } else {
            target.WriteStream(name, ReadWholeStream(child.get(), name, limits));
        }
    }
}

void WriteDirectory(GsfOutfile* dir, const Storage& source, const std::string& path) {
    const auto fail = [&path](const std::string& why) {
        throw StorageError("cannot write compound file \"" + path + "\": " + why);
    };
    // The class id goes first, then all streams, then the sub-storages depth first.
    const std::array<std::uint8_t, 16> clsid = source.ClassId().ToBytes();
    if (!gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(dir), clsid.data())) {
        fail("class id not accepted");
    }
    for (const std::string& name : source.StreamNames()) {
        // ReadStream has a value here because the name came from StreamNames.
        const Bytes data = *source.ReadStream(name);
        GRef<GsfOutput> child(gsf_outfile_new_child(dir, name.c_str(), FALSE));
        if (!child || !gsf_output_write(child.get(), data.size(), data.data()) ||
            !gsf_output_close(child.get())) {
            fail("stream \"" + name + "\" not written");
        }
    }
    for (const std::string& name : source.StorageNames()) {
        GRef<GsfOutput> child(gsf_outfile_new_child(dir, name.c_str(), TRUE));
        if (!child) {
            fail("storage \"" + name + "\" not created");
        }
        WriteDirectory(GSF_OUTFILE(child.get()), *source.OpenStorage(name), path);
        // Closed only after its whole subtree is written into it.
        if (!gsf_output_close(child.get())) {
            fail("storage \"" + name + "\" not written");
        }
    }
}

}  // namespace

// The file's size is taken first so that ReadWholeStream can refuse sizes the file cannot hold.
std::unique_ptr<MemoryStorage> ReadCompoundFile(const std::string& path) {
    ReadLimits limits;
    limits.path = path;
    std::error_code ec;
    limits.fileSize = std::filesystem::file_size(path, ec);
    if (ec) {
        Fail(limits, ec.message());
    }
    GErrorHolder error;
    GRef<GsfInput> input(gsf_input_stdio_new(path.c_str(), error.out()));
    if (!input) {
        Fail(limits, error.text());
    }
    GErrorHolder oleError;
    GRef<GsfInfile> root(gsf_infile_msole_new(input.get(), oleError.out()));
    if (!root) {
        Fail(limits, "not a compound file or damaged (" + oleError.text() + ")");
    }
    auto storage = std::make_unique<MemoryStorage>();
    // The target's name checks throw StorageError without the path; those messages are wrapped
    // once with it here.
    try {
        ReadDirectory(root.get(), *storage, limits, 0);
    } catch (const StorageError& e) {
        const std::string text = e.what();
        // A message that already starts with Fail's prefix passes through unchanged, so it is not
        // prefixed twice.
        if (text.rfind("cannot read compound file", 0) == 0) {
            throw;
        }
        Fail(limits, text);  // a name that a storage cannot hold, or a name given twice
    }
    return storage;
}

void WriteCompoundFile(files::FileReplacement& out, const Storage& root) {
    // Used for messages and for the name libgsf gives its output.
    const std::string path = out.Target().string();
    const auto fail = [&](const std::string& why) {
        out.CheckStream();  // a failed write says why itself
        throw StorageError("cannot write compound file \"" + path + "\": " + why);
    };
    // libgsf writes into the replacement's own stream, so no temporary file of its own is made.
    GRef<GsfOutput> output(gsf_output_stdio_new_FILE(path.c_str(), out.Stream(), TRUE));
    if (!output) {
        fail("the output cannot be opened");
    }
    {
        // The inner scope releases the outfile before the output is looked at again.
        GRef<GsfOutfile> outfile(gsf_outfile_msole_new(output.get()));
        if (!outfile) {
            fail("the compound file cannot be started");
        }
        WriteDirectory(outfile.get(), root, path);
        if (!gsf_output_close(GSF_OUTPUT(outfile.get()))) {
            fail("closing the file failed");
        }
    }
    // The output is closed here only if closing the outfile did not already close it.
    if (!gsf_output_is_closed(output.get()) && !gsf_output_close(output.get())) {
        fail("writing the file failed");
    }
}

// The old file is replaced only by Install, after a complete write; any FileError on the way is
// turned into StorageError.
void WriteCompoundFile(const std::string& path, const Storage& root) {
    try {
        files::FileReplacement out(path);
        WriteCompoundFile(out, root);
        out.Install();
    } catch (const files::FileError& error) {
        throw StorageError(error.what());
    }
}

}  // namespace vpx::ole
