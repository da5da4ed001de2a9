/*
 * Spawns a program with its standard streams on pipes or /dev/null, then polls, waits for or kills
 * it. start() hands our pipe ends to the caller and keeps only the process id. hasExited() and
 * kill() both reap the process, and m_exited records that, under the mutex, so that the id is not
 * used again afterwards.
 */
#include "platform/audiolib/childprocess.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace AudioLib {

namespace {

constexpr auto kExitPoll = std::chrono::milliseconds(5);
constexpr int kInputPipeBytes = 1 << 20;

void closeBoth(int pipe[2])
{
    for (int i = 0; i < 2; ++i) {
        if (pipe[i] >= 0)
            ::close(pipe[i]);
        pipe[i] = -1;
    }
}

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The actions and attributes of one spawn, released with it.
class SpawnSetup
{
public:
    SpawnSetup(int input, int output)
    {
        posix_spawn_file_actions_init(&actions);
        // The pipes are close-on-exec, but the copy made by dup2 is not, so it survives into the
        // program. The actions run in the order added, so the copies exist before the pipe ends
        // are closed.
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
        if (output >= 0)
            posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // Descriptors of ours that lack close-on-exec must not reach the program.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        // An ignored signal stays ignored across exec, so the default has to be set explicitly.
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // A blocked signal mask is inherited too; the program starts with nothing blocked.
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        // Without these flags both signal settings would have no effect.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnSetup()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

ChildProcess::~ChildProcess()
{
    kill();
}

int ChildProcess::start(const QStringList& command, int* input, int* output)
{
    if (command.isEmpty())
        return ENOENT;
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0 || (output && ::pipe2(out, O_CLOEXEC) != 0)) {
        // Saved first, since close() may overwrite errno. If only the second pipe failed, the
        // first is closed here as well.
        const int error = errno;
        closeBoth(in);
        closeBoth(out);
        return error;
    }
    // Owns the bytes that argv points to, so it has to outlive the spawn.
    std::vector<QByteArray> words;
    for (const QString& word : command)
        words.push_back(QFile::encodeName(word));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int error = 0;
    {
        SpawnSetup setup(in[0], out[1]);
        error = posix_spawnp(&m_pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    }
    ::close(in[0]);
    // Were our copy of the write end left open, reading the output would never reach its end.
    if (out[1] >= 0)
        ::close(out[1]);
    if (error) {
        m_pid = -1;
        ::close(in[1]);
        if (out[0] >= 0)
            ::close(out[0]);
        return error;
    }
    setNonBlocking(in[1]);
    // A larger pipe lets a program that reads fast take its input in long runs.
    ::fcntl(in[1], F_SETPIPE_SZ, kInputPipeBytes);
    *input = in[1];
    if (output) {
        setNonBlocking(out[0]);
        *output = out[0];
    }
    return 0;
}

// Also true when no program was started. A successful waitpid reaps the process, after which the
// system may give its id to another.
bool ChildProcess::hasExited()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid <= 0 || m_exited)
        return true;
    int status = 0;
    const pid_t result = ::waitpid(m_pid, &status, WNOHANG);
    // ECHILD means there is no such child left to wait for, which counts as exited.
    if (result == m_pid || (result < 0 && errno == ECHILD))
        m_exited = true;
    return m_exited;
}

bool ChildProcess::waitForExit(int ms)
{
    // Even with 0 ms the program is checked once. The mutex is free during the sleeps, so another
    // thread can call kill() meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!hasExited()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kExitPoll);
    }
    return true;
}

// Holds the mutex from check to reap, so hasExited() cannot release the id before the signal is
// sent. Blocks until the program is gone.
void ChildProcess::kill()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pid <= 0 || m_exited)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_exited = true;
}

} // namespace AudioLib
