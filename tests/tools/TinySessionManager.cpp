// SPDX-License-Identifier: MIT
// A session manager with one client, for end-to-end tests of the end of a session.
// Prints its SESSION_MANAGER address on the first line of standard output, then what
// the client does, a line each. On "end" from standard input it asks the client to
// save for a shutdown (both local and global state, any interaction allowed). Ends
// when the client has gone or the input ends.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

// From libICE's transport layer (not in its public headers): keeps a kind of socket
// from being listened on. Only local sockets are wanted here, as every host is let in.
extern "C" int _IceTransNoListen(const char* protocol);

namespace {

// The single client's SMS connection. newClient sets it and closeConnection clears it. While it is
// null, commands read from standard input are dropped.
SmsConn client = nullptr;
// Set when the client closes its session or its connection fails with an I/O error. The main loop
// checks it before each poll and ends once it is true.
bool clientGone = false;

// Flushes after every line, so a test reading the pipe sees each event as it happens rather than
// when the stdio buffer fills.
void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Used both as SmsInitialize's host-based authentication procedure and on each listener. It
// accepts every host name, so a client gets in without authentication data.
Bool anyHost(char* /*hostName*/)
{
    return True;
}

// The callback owns previousId, so it is freed and not reused. A fresh ID is generated for every
// registration, and the reply's status is passed back to SMlib.
Status registerClient(SmsConn connection, SmPointer, char* previousId)
{
    std::free(previousId);
    char* id = SmsGenerateClientID(connection);
    const Status status = SmsRegisterClientReply(connection, id);
    std::free(id);
    say("registered");
    return status;
}

// Grants each interaction request at once, whatever dialog type the client names. This lets a
// client that was asked to save with any interaction go on without waiting.
void interactRequest(SmsConn connection, SmPointer, int)
{
    say("interaction requested");
    SmsInteract(connection);
}

// The cancel flag is only reported. The manager takes no action on a cancelled shutdown, and the
// test decides what to do from the printed line.
void interactDone(SmsConn, SmPointer, Bool cancelShutdown)
{
    say(cancelShutdown ? "interaction done: shutdown cancelled" : "interaction done");
}

// Save requests that come from the client are ignored. Only the "end" command makes this manager
// ask the client to save.
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// Phase 2 is granted immediately. With a single client there is no other client to finish phase 1
// first.
void saveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

void saveYourselfDone(SmsConn, SmPointer, Bool success)
{
    say(success ? "save done: success" : "save done: failure");
}

// Frees the reasons the callback owns and releases the SmsConn. It then marks the client gone, so
// the main loop stops after this pass.
void closeConnection(SmsConn connection, SmPointer, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    SmsCleanUp(connection);
    client = nullptr;
    clientGone = true;
    say("closed");
}

// Properties are not kept. Each one, and the array holding them, belongs to the callback and is
// freed here.
void setProperties(SmsConn, SmPointer, int count, SmProp** properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

// Each name and the array holding them are owned by the callback and freed here.
void deleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// Replies with an empty property list, consistent with setProperties keeping nothing.
void getProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

// SMlib calls this for each new client connection. The connection becomes the current client,
// replacing any earlier one. The mask enables exactly the ten callbacks assigned below. Returning
// 1 accepts the client, and the failure-reason out-parameter is left untouched.
Status newClient(SmsConn connection, SmPointer, unsigned long* mask, SmsCallbacks* callbacks,
                 char**)
{
    client = connection;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    // Zeroing the whole struct also clears every manager_data pointer, so each callback receives a
    // null SmPointer.
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

// Exits with status 2, which tells a setup failure apart from the normal end with status 0.
[[noreturn]] void fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "session manager: %s: %s\n", what, detail);
    std::exit(2);
}

} // namespace

int main()
{
    char error[256] = "";
    // Called before IceListenForConnections, so no TCP listener is opened and only local
    // transports are listened on.
    _IceTransNoListen("tcp");
    // The last two arguments are the buffer size and the buffer that SMlib fills with a reason if
    // it fails. That reason is printed by fail.
    if (!SmsInitialize("zevodu-test", "1", newClient, nullptr, anyHost, sizeof error, error))
        fail("cannot start", error);
    int count = 0;
    IceListenObj* listeners = nullptr;
    // Opens one listener per transport still allowed, and sets count and listeners to match.
    if (!IceListenForConnections(&count, &listeners, sizeof error, error))
        fail("cannot listen", error);
    // Each listener gets the same accept-all procedure, so connecting clients need no
    // authentication data.
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], anyHost);
    // The composed list of network IDs is the value a client takes as SESSION_MANAGER. It is
    // printed as the first output line and then freed.
    char* address = IceComposeNetworkIdList(count, listeners);
    say(address);
    std::free(address);

    // Accepted ICE connections in the order they were accepted.
    std::vector<IceConn> connections;
    // Holds standard-input bytes that do not yet end in a newline, kept across reads.
    std::string input;
    while (!clientGone) {
        // Rebuilt on every pass because connections can grow. Listeners come first, then
        // connections, then stdin last. For example, with 2 listeners and 1 connection, stdin sits
        // at index 3.
        std::vector<pollfd> watched;
        for (int i = 0; i < count; ++i)
            watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn connection : connections)
            watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
        watched.push_back({STDIN_FILENO, POLLIN, 0});
        // The timeout of -1 blocks until some descriptor is ready. Only a failure of poll itself
        // ends the program here.
        if (poll(watched.data(), watched.size(), -1) < 0)
            fail("poll", std::strerror(errno));
        for (int i = 0; i < count; ++i) {
            if (!watched[i].revents)
                continue;
            IceAcceptStatus status;
            // The accept status is not inspected. A null connection just means this listener
            // yields nothing on this pass.
            IceConn connection = IceAcceptConnection(listeners[i], &status);
            if (!connection)
                continue;
            // Runs the ICE connection setup to completion right here, so nothing else is serviced
            // until this client is accepted or rejected.
            while (IceConnectionStatus(connection) == IceConnectPending)
                IceProcessMessages(connection, nullptr, nullptr);
            // Only accepted connections are kept and watched; rejected ones are closed at once.
            if (IceConnectionStatus(connection) == IceConnectAccepted)
                connections.push_back(connection);
            else
                IceCloseConnection(connection);
        }
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if (!watched[count + i].revents)
                continue;
            // Processing messages runs the SM callbacks above, so client and clientGone can change
            // during this call. When an I/O error follows a clean close, client is already null
            // and nothing is printed.
            if (IceProcessMessages(connections[i], nullptr, nullptr) == IceProcessMessagesIOError) {
                // The client's process ended without closing its session first.
                if (client)
                    say("connection lost");
                // Leaves the loop over connections. Standard input is still read on this pass
                // before the loop condition ends the program.
                clientGone = true;
                break;
            }
        }
        if (watched.back().revents) {
            char buffer[64];
            // Reads at most 64 bytes. A command can be split across reads, or several commands can
            // arrive in one read.
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            // End of input or a read error leaves the main loop, and the connection cleanup below
            // still runs.
            if (got <= 0)
                break;
            input.append(buffer, got);
            // Takes out each complete line and keeps the unfinished remainder. For example,
            // "end\nen" handles "end" and keeps "en" for the next read.
            for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
                const std::string command = input.substr(0, end);
                input.erase(0, end + 1);
                // Commands that arrive with no client connected are consumed and not queued for
                // later.
                if (!client)
                    continue;
                if (command == "end") {
                    // Asks for local and global state (SmSaveBoth) with shutdown True, any
                    // interaction style, and fast False.
                    SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
                    say("asked to save for a shutdown");
                }
            }
        }
    }
    for (IceConn connection : connections) {
        // With shutdown negotiation off, IceCloseConnection closes without asking the other side
        // first.
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
    }
    IceFreeListenObjs(count, listeners);
    return 0;
}
