#pragma once

namespace raz::testhost {

class HostStore;
class Router;
class UserDirectory;

// What a terminal asks about the host and itself: the host's region, the PC
// identification the host gives each machine of a company, and whether a newer
// program release is waiting.
class TerminalService {
public:
    TerminalService(HostStore& store, UserDirectory& users);
    void addRoutes(Router& router);

private:
    HostStore& m_store;
    UserDirectory& m_users;
};

} // namespace raz::testhost
