// Every program and shared library of the build tree and of an install searches libraries
// only in absolute or $ORIGIN-relative folders: an empty entry means the current directory,
// a relative one a folder below it, either of which another user may own.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "RunCommand.h"

namespace fs = std::filesystem;

namespace {

// Executables and shared objects (ELF types 2 and 3); object files and archives have no
// search path.
bool IsLinkedElf(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    unsigned char header[18] = {};
    if (!f.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    return header[0] == 0x7f && header[1] == 'E' && header[2] == 'L' && header[3] == 'F' && header[5] == 1 &&
           (header[16] == 2 || header[16] == 3);
}

bool SafeEntry(const std::string& entry)
{
    return entry.rfind('/', 0) == 0 || entry == "$ORIGIN" || entry.rfind("$ORIGIN/", 0) == 0 ||
           entry == "${ORIGIN}" || entry.rfind("${ORIGIN}/", 0) == 0;
}

// "file: RUNPATH [entries]" for each unsafe search path; counts the files read.
std::string UnsafeSearchPaths(const fs::path& tree, int& filesRead)
{
    std::string findings;
    std::error_code error;
    for (fs::recursive_directory_iterator it(tree, fs::directory_options::skip_permission_denied, error), end;
         it != end; it.increment(error)) {
        if (error || !it->is_regular_file(error) || !IsLinkedElf(it->path())) continue;
        ++filesRead;
        int status = 0;
        std::istringstream dynamic(CommandOutput({"readelf", "-d", "-W", it->path().string()}, &status));
        for (std::string line; std::getline(dynamic, line);) {
            if (line.find("(RUNPATH)") == std::string::npos && line.find("(RPATH)") == std::string::npos) continue;
            const size_t open = line.find('['), close = line.rfind(']');
            const std::string paths = line.substr(open + 1, close - open - 1);
            bool safe = true;
            size_t start = 0;
            do {
                const size_t colon = std::min(paths.find(':', start), paths.size());
                safe = safe && SafeEntry(paths.substr(start, colon - start));
                start = colon + 1;
            } while (start <= paths.size());
            if (!safe) findings += it->path().string() + ": " + line + "\n";
        }
    }
    return findings;
}

TEST(SearchPaths, NoProgramOrLibraryOfTheBuildTreeSearchesAnUnsafeFolder)
{
    int files = 0;
    EXPECT_EQ(UnsafeSearchPaths(BUILD_DIR, files), "");
    EXPECT_GE(files, 3) << "the programs and the library should have been read";
}

TEST(SearchPaths, NoInstalledProgramOrLibrarySearchesAnUnsafeFolder)
{
    char pattern[] = "/tmp/runpath-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    int status = 0;
    const std::string log = CommandOutput({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", pattern}, &status);
    int files = 0;
    const std::string findings = status == 0 ? UnsafeSearchPaths(pattern, files) : "";
    fs::remove_all(pattern);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(findings, "");
    EXPECT_GE(files, 3) << "tolvane, brenquil and libQMNetIO.so should have been read";
}

}  // namespace
