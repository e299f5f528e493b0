// A tiny HTTP server on 127.0.0.1 for tests of the services that ask a web server: it answers every
// GET with the reply set for it (status, body, a pause first, or a dropped connection) and
// remembers the paths asked for. One connection at a time, on its own thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        double delaySeconds = 0;  ///< real seconds before the answer
        bool hangUp = false;      ///< close the connection without answering
    };

    /// A reply that closes the connection without a word.
    static Reply HangUp()
    {
        Reply r;
        r.hangUp = true;
        return r;
    }

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void SetReply(Reply reply);
    /// "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path = "/") const;
    int Port() const { return _port; }
    /// Request paths in arrival order.
    std::vector<std::string> Paths() const;

    /// A port on 127.0.0.1 that nothing listens on (bound, then closed): a connection is refused.
    static int ClosedPort();

private:
    void Serve();
    void Answer(int client);

    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    Reply _reply;
    std::vector<std::string> _paths;
    std::thread _thread;
};

}  // namespace testing_support
