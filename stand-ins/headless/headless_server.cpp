#include "headless/headless_server.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <csignal>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "headless/file_descriptor.h"

namespace qor {
namespace {

using Strings = std::vector<std::string>;

/// The drawing core module opens a connection for each screen of each context.
constexpr char kMaxClients[] = "1024";

Strings serverArguments(const HeadlessOptions& options) {
    const std::string screen =
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
    const char* tcp = options.listenOnTcp ? "-listen" : "-nolisten";
    // Without "unix" there is only the abstract socket: binding it settles a race for a display
    // number, and it leaves no file behind.
    return {QOR_SERVER_PROGRAM,
            "-displayfd",
            std::to_string(STDOUT_FILENO),
            "-screen",
            "0",
            screen,
            "+iglx",
            "-noreset",
            "-maxclients",
            kMaxClients,
            "-nolisten",
            "unix",
            tcp,
            "tcp"};
}

/// Our environment, except that the server must load its own libGL.so.1 and none of our libraries.
Strings serverEnvironment() {
    Strings environment{"LD_LIBRARY_PATH=" QOR_SERVER_LIBRARY_DIR};
    for (char** variable = environ; *variable; ++variable) {
        if (!std::string_view(*variable).starts_with("LD_")) environment.emplace_back(*variable);
    }
    return environment;
}

std::vector<char*> nullTerminated(Strings& strings) {
    std::vector<char*> pointers;
    for (std::string& string : strings) pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

pid_t spawn(Strings arguments, Strings environment, int output, int errors) {
    const std::vector<char*> argv = nullTerminated(arguments);
    const std::vector<char*> envp = nullTerminated(environment);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) throwSystemError("fork");
    if (child > 0) return child;

    // A session of its own keeps the terminal's Ctrl-C from ending the server before its clients.
    setsid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == parent && dup2(output, STDOUT_FILENO) >= 0 &&
        dup2(errors, STDERR_FILENO) >= 0) {
        execve(argv[0], argv.data(), envp.data());
    }
    _exit(EXIT_FAILURE);
}

/// Reads up to the first `terminator`, or to the end of the file.
std::string readUntil(const FileDescriptor& file, char terminator) {
    std::string text;
    char character = 0;
    while (TEMP_FAILURE_RETRY(read(file.get(), &character, 1)) == 1 && character != terminator) {
        text += character;
    }
    return text;
}

}  // namespace

HeadlessServer::HeadlessServer(const HeadlessOptions& options) {
    // The server complains of every display number that is taken, so its messages are held back.
    const FileDescriptor messages(memfd_create("server messages", MFD_CLOEXEC), "memfd_create");
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) throwSystemError("pipe");
    const FileDescriptor readEnd(ends[0], "pipe");
    FileDescriptor writeEnd(ends[1], "pipe");

    process_ = spawn(serverArguments(options), serverEnvironment(), writeEnd.get(), messages.get());
    writeEnd.close();

    displayNumber_ = readUntil(readEnd, '\n');
    if (displayNumber_.empty()) {
        stop();
        lseek(messages.get(), 0, SEEK_SET);
        throw std::runtime_error(QOR_SERVER_PROGRAM " did not start:\n" +
                                 readUntil(messages, '\0'));
    }
}

HeadlessServer::~HeadlessServer() { stop(); }

void HeadlessServer::stop() const {
    // The server holds nothing worth an orderly exit.
    kill(process_, SIGKILL);
    TEMP_FAILURE_RETRY(waitpid(process_, nullptr, 0));
}

}  // namespace qor
