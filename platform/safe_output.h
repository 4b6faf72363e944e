// Writing inside an output folder without ever following a link found inside it.
//
// The root is opened once, following links (it is the folder the user chose). Below it every
// name is opened relative to its parent's descriptor without following links: a symbolic link
// planted where a folder is needed is replaced by a real folder, and one planted where a file
// is written is replaced by the file (a new file is renamed over the name, and renaming
// replaces the link itself). So nothing outside the root is ever created or overwritten,
// whatever the folder held before.
//
// Reading goes the other way: a source is opened following links (its name is what the user
// linked) but read only when it is a regular file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// No bound on the bytes a copy may take.
constexpr std::uint64_t kNoSizeLimit = ~std::uint64_t{0};

class OutputFolder;

// A file being written below an output folder: its bytes go to a temporary file beside the
// final name, which Commit renames over that name. Destroyed without a commit (or after any
// failure) the temporary file is removed and the name keeps what it held.
class PendingFile {
public:
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    ~PendingFile();

    // Whether the file is open and nothing failed so far.
    bool ok() const { return m_fd >= 0 && m_error.empty(); }
    // Appends bytes, retrying short writes; false with error() set on the first failure.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // Replaces the final name by the written file; false with error() set.
    bool Commit();
    // The system's reason for the first failure, empty while there is none.
    const std::string& error() const { return m_error; }

private:
    friend class OutputFolder;
    PendingFile(int dirFd, std::string name, std::string error);
    void Abandon();

    int m_dirFd = -1; // the parent folder, owned
    int m_fd = -1;    // the temporary file, owned
    std::string m_name, m_temporary, m_error;
};

class OutputFolder {
public:
    // Creates root and its missing parents (following links) and opens it.
    explicit OutputFolder(const std::filesystem::path& root);
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;
    ~OutputFolder();

    // Whether the root could be opened; error() says why not.
    bool ok() const { return m_rootFd >= 0; }
    const std::string& error() const { return m_error; }

    // Creates the folder relative ('/'-separated plain names) and its missing parents below
    // the root; a link in the way is replaced by a folder. false with error() set.
    bool MakeFolder(std::string_view relative);
    // Starts writing the file relative, creating its folders as MakeFolder does. Check ok()
    // on the result; its error() says why it failed.
    PendingFile Create(std::string_view relative);
    // Writes the whole file relative at once.
    bool WriteFile(std::string_view relative, std::string_view bytes);
    // Copies the regular file source (links followed) to relative in pieces; a source larger
    // than maxSize is refused, also when it grows while it is read.
    bool CopyFile(std::string_view relative, const std::filesystem::path& source, std::uint64_t maxSize = kNoSizeLimit);

private:
    // The descriptor of folder relative below the root, made when missing; -1 with m_error.
    int OpenFolder(std::string_view relative);

    int m_rootFd = -1;
    std::string m_error;
};

// Opens path for reading (following links) only when it is a regular file of at most maxSize
// bytes; never waits (a FIFO is not opened for reading). Returns the descriptor, or -1 with
// error set to the reason. size gets the size of the opened file.
int OpenRegularFile(const std::filesystem::path& path, std::uint64_t maxSize, std::uint64_t& size, std::string& error);

// Reads the regular file path whole when it holds at most maxSize bytes, reading no further
// than that whatever the file claims. false with error set.
bool ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxSize, std::string& bytes, std::string& error);
// The same into room that is not zeroed first (a reader of large files saves writing them
// twice); size gets the number of bytes read.
bool ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxSize, std::unique_ptr<char[]>& bytes,
                     std::size_t& size, std::string& error);

} // namespace platform
