// quorvane-standin: runs the stand-in server until SIGINT or SIGTERM.

#include "KmqQuorvaneSSLSocketFactory.h"
#include "StandinScale.h"
#include "StandinServer.h"
#include "webaccess/WebAccessStandin.h"

#include <signal.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// The caller picks the stream: --help prints to standard output with exit code 0, while a wrong
// command line prints the same text to standard error.
void usage(std::ostream& out)
{
    out << "Usage: quorvane-standin [--bind ADDRESS] [--port PORT] [--cert FILE --key FILE]\n"
           "                        [--user NAME] [--domain NAME] [--password TEXT]\n"
           "                        [--scale N] [--agent-password-file FILE]\n"
           "Without --cert/--key a fresh self-signed certificate is made; without\n"
           "--password a random one is made and printed. --scale fills the lists with\n"
           "the data of a large installation (N users, N web-access resources, ...).\n"
           "--agent-password-file stores the whole content of FILE as the first\n"
           "workstation agent's password.\n";
}

} // namespace

// Parses the options, prepares the signals, fills the server with data and then waits. The exit
// code is 0 after help or a normal stop, 2 for an argument or agent password file that cannot be
// used, and 1 when the server throws.
int main(int argc, char** argv)
{
    using quorvane::standin::StandinOptions;
    using quorvane::standin::StandinServer;

    StandinOptions options;
    bool passwordGiven = false;
    int scale = 0;
    std::string agentPasswordFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        }
        // Past the help options each option takes a value, so an option in last place ends here,
        // even one the chain below does not know.
        if (i + 1 >= argc) {
            std::cerr << "Missing value for " << arg << "\n";
            usage(std::cerr);
            return 2;
        }
        const std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            // The whole text must be a number: for "80x" strtol stops at the "x" and the port is
            // refused. The empty check is needed because empty text would otherwise read as 0,
            // which the range accepts.
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) {
                std::cerr << "Invalid port: " << value << "\n";
                return 2;
            }
            options.port = static_cast<int>(port);
        } else if (arg == "--bind") {
            options.bindAddress = value;
        } else if (arg == "--cert") {
            options.certificateFile = value;
        } else if (arg == "--key") {
            options.privateKeyFile = value;
        } else if (arg == "--user") {
            options.admin.user = value;
        } else if (arg == "--domain") {
            options.admin.domain = value;
        } else if (arg == "--password") {
            options.admin.password = value;
            // An empty --password counts as not given, so the password is still printed after the
            // start.
            passwordGiven = !value.empty();
        } else if (arg == "--scale") {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 1 || n > 1000000) {
                std::cerr << "Invalid scale: " << value << "\n";
                return 2;
            }
            scale = static_cast<int>(n);
        } else if (arg == "--agent-password-file") {
            agentPasswordFile = value;
        } else {
            std::cerr << "Unknown option: " << arg << "\n";
            usage(std::cerr);
            return 2;
        }
    }

    // Without this, writing to a connection the client has already closed could end the whole
    // process with SIGPIPE.
    apache::thrift::transport::ignoreSigpipe();

    // The server's threads inherit this mask; the main thread waits for the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This has to come before the server is built, since a thread takes over the mask of the
    // thread that creates it. An unblocked SIGTERM would end the process at once, without reaching
    // server.stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        StandinServer server(options);
        // Seeding runs before the agent password is stored, so the password goes to the first
        // agent of the list as seeding left it.
        if (scale > 0) {
            quorvane::standin::seedAtScale(server, scale);
        }
        if (!agentPasswordFile.empty()) {
            // Read from a file rather than given on the command line, which
            // the program starting the stand-in would hold copies of.
            std::ifstream file(agentPasswordFile, std::ios::binary);
            if (!file) {
                std::cerr << "Cannot read " << agentPasswordFile << "\n";
                return 2;
            }
            // The stream iterators keep white space, so a newline at the end of the file becomes
            // part of the password.
            const std::string password{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            auto& waa = server.service<quorvane::standin::WebAccessStandin>("waa");
            // data() returns a copy, so the changed agent only takes effect through setData. Both
            // happen before start().
            auto data = waa.data();
            if (data.workstationAgents.empty()) {
                std::cerr << "No workstation agent to give the password to\n";
                return 2;
            }
            data.workstationAgents.front().__set_password(password);
            waa.setData(data);
        }
        server.start();

        // The account comes from the server and not from the options, because a password made by
        // the server is not in the options.
        const auto admin = server.adminAccount();
        std::cout << "Stand-in server listening on https://" << server.bindAddress() << ":" << server.port()
                  << "\n"
                  << "Certificate SHA-256 fingerprint: " << server.certificateFingerprint() << "\n"
                  << "Logon: " << (admin.domain.empty() ? admin.user : admin.domain + "\\" + admin.user)
                  << "\n";
        if (!passwordGiven) {
            std::cout << "Password: " << admin.password << "\n";
        }
        // The flush lets a program that reads this output through a pipe see the address and
        // password before the wait below blocks.
        std::cout << std::flush;

        int signal = 0;
        // Takes one of the blocked signals as a plain return value, so the stop below runs as
        // ordinary code and not inside a signal handler.
        sigwait(&stopSignals, &signal);
        std::cout << "Stopping the stand-in server\n" << std::flush;
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "The stand-in server failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
