// The single-instance guard of the real backend: an abstract socket per
// name and user.  Other copies are forked processes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/SingleInstance.h"

using namespace platform;

namespace {

// The process id keeps test runs that overlap from sharing a guard. Call it before fork: a child
// has its own id and would build another name.
std::string UniqueName(const char* tag) {
    return std::string("QuelmarTest-") + tag + "-" + std::to_string(getpid());
}

// Blocks until the child ends. A failed wait or a death by signal gives -1, which matches none of
// the exit codes the children use.
int ExitCodeOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { SelectBackend(Backend::Sdl); }
    void TearDown() override { SelectBackend(Backend::Headless); }
};

TEST_F(SingleInstanceTest, SecondCopyFindsTheGuardTakenAndAsksForARaise) {
    const std::string name = UniqueName("raise");
    // Starts as the opposite of the expected answer, so the check below also proves that the call
    // wrote it.
    bool running = true;
    CInstanceMutex* mine = AcquireInstanceMutex(name.c_str(), &running);
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(running);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool other = false;
        CInstanceMutex* second = AcquireInstanceMutex(name.c_str(), &other);
        const bool ok = second == nullptr && other && RequestRaise(name.c_str(), "Quelmar", "Tovaline");
        // The verdict travels as the exit code, since a failed check in the child would be
        // recorded only in its own copy of the test state. _exit also skips the exit handlers
        // copied from the parent.
        _exit(ok ? 0 : 1);
    }
    // The child is gone before the first serve call below, so a raise request has to be accepted
    // and kept without an answer.
    EXPECT_EQ(ExitCodeOf(child), 0);
    int served = 0;
    // Polls for about a second at most: 200 turns of 5 ms.
    for (int i = 0; i < 200 && served == 0; ++i) {
        served = ServeInstanceRequests();
        if (served == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(served, 1);
    ReleaseInstanceMutex(mine);
}

TEST_F(SingleInstanceTest, OfCopiesStartingTogetherExactlyOneRuns) {
    const std::string name = UniqueName("race");
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 8; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A read sees the end of the pipe only when every copy of the write end is closed, the
            // child's own included.
            close(gate[1]);
            char c;
            (void)!read(gate[0], &c, 1);  // returns when the parent closes the gate
            bool running = false;
            CInstanceMutex* m = AcquireInstanceMutex(name.c_str(), &running);
            if (m != nullptr) {
                // Holds the guard while the other seven try. Leaving at once would free it and let
                // a second copy win.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                _exit(0);
            }
            // 1 means refused because another copy runs; 2 is a refusal without that reason and
            // counts as neither winner nor loser.
            _exit(running ? 1 : 2);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    int winners = 0;
    int losers = 0;
    for (pid_t child : children) {
        const int code = ExitCodeOf(child);
        winners += code == 0;
        losers += code == 1;
    }
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(losers, 7);
}

TEST_F(SingleInstanceTest, TheGuardIsFreeAgainWhenItsHolderEnds) {
    const std::string name = UniqueName("free");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool running = false;
        _exit(AcquireInstanceMutex(name.c_str(), &running) != nullptr ? 0 : 1);  // ends holding it
    }
    ASSERT_EQ(ExitCodeOf(child), 0);
    bool running = true;
    CInstanceMutex* m = AcquireInstanceMutex(name.c_str(), &running);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(running);
    ReleaseInstanceMutex(m);
    // Taken again in the same process: a release must free the name without the process ending.
    m = AcquireInstanceMutex(name.c_str(), &running);
    EXPECT_NE(m, nullptr);
    ReleaseInstanceMutex(m);
}

TEST_F(SingleInstanceTest, RaiseWithoutAHolderIsNotDelivered) {
    EXPECT_FALSE(RequestRaise(UniqueName("nobody").c_str(), "Quelmar", "Tovaline"));
}

// Needs no fork: the second copy is a second call, and the process serves its own raise request.
TEST(SingleInstanceHeadlessTest, GuardIsKeptInsideTheProcess) {
    SelectBackend(Backend::Headless);
    const std::string name = UniqueName("headless");
    bool running = false;
    CInstanceMutex* first = AcquireInstanceMutex(name.c_str(), &running);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AcquireInstanceMutex(name.c_str(), &running), nullptr);
    EXPECT_TRUE(running);
    EXPECT_TRUE(RequestRaise(name.c_str(), "Quelmar", "Tovaline"));
    EXPECT_EQ(ServeInstanceRequests(), 1);
    ReleaseInstanceMutex(first);
    EXPECT_FALSE(RequestRaise(name.c_str(), "Quelmar", "Tovaline"));
}

}  // namespace
