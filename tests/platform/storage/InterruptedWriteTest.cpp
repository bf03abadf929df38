#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempFolder.h"
#include "platform/storage/AppStorage.h"

using namespace platform;

namespace {

constexpr std::size_t BIG = 24u << 20;

// Version v is BIG bytes of the value v, so any mix of two versions, or a
// short file, is told apart from a whole one.
Bytes version(std::uint8_t v) { return Bytes(BIG, v); }

bool isWholeVersion(const Bytes& bytes, std::uint8_t& which) {
    if (bytes.size() != BIG) return false;
    which = bytes.front();
    for (std::uint8_t b : bytes) {
        if (b != which) return false;
    }
    return true;
}

// The child rewrites the file with versions 2, 3, ... and reports on the pipe
// just before each write begins; it is killed after `writesBeforeKill` reports.
void killMidWrite(const std::filesystem::path& folder, int writesBeforeKill) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        AppStorage storage(folder);
        for (std::uint8_t v = 2;; ++v) {
            Bytes next = version(v);
            char started = 's';
            if (write(pipeEnds[1], &started, 1) != 1) _exit(2);
            storage.write("users", next);
        }
    }
    close(pipeEnds[1]);
    char started;
    for (int i = 0; i < writesBeforeKill; ++i) ASSERT_EQ(read(pipeEnds[0], &started, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    EXPECT_TRUE(WIFSIGNALED(status));
}

}  // namespace

TEST(InterruptedWriteTest, AKilledWriterLeavesAWholeFileBehind) {
    for (int writesBeforeKill : {1, 1, 2, 3}) {
        SCOPED_TRACE(writesBeforeKill);
        TempFolder temp;
        AppStorage storage(temp.path());
        ASSERT_TRUE(storage.write("users", version(1)));

        killMidWrite(temp.path(), writesBeforeKill);

        auto bytes = storage.read("users");
        ASSERT_TRUE(bytes);
        std::uint8_t which = 0;
        ASSERT_TRUE(isWholeVersion(*bytes, which)) << "size " << bytes->size();
        // At most the writes the child finished can have landed.
        EXPECT_GE(which, 1);
        EXPECT_LE(which, writesBeforeKill);

        // A temporary left by the killed writer does not stop the next write.
        ASSERT_TRUE(storage.write("users", std::string_view("after")));
        EXPECT_EQ(storage.read("users"), Bytes({'a', 'f', 't', 'e', 'r'}));
    }
}
