#pragma once
// A loopback port that refuses every connection for as long as this object lives: the port is
// bound, so no other process can take it, but never listened on, so a connection gets a reset.
// A port that was free a moment ago is no such promise when tests run side by side.
namespace TestSupport {

class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace TestSupport
