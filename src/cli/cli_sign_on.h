#pragma once

#include <QString>
#include <memory>

namespace raz {
class THostLink;
class ZAZAVizavidivav;
} // namespace raz

namespace raz::cli {

// Signs on to the host as the user of the company (the values of --cmf and
// --user), the password taken from $RAZ_PASSWORD or one line of standard
// input, and hands the sign-on values to the web-service gateway's cache.
// Throws RazError when a value is missing or with the host's refusal.
std::unique_ptr<THostLink> signOn(ZAZAVizavidivav& app, const QString& cmf, const QString& user);

} // namespace raz::cli
