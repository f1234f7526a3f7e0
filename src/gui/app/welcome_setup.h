#pragma once

namespace raz {

class TDesktopSession;

// The first-run wizard as the sign-on's first step: its company page adds the
// company to the company table.
void installWelcome(TDesktopSession& session);

} // namespace raz
