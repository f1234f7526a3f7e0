#pragma once

#include <QString>

namespace raz::supportlinks {

// A value as a URL query carries it: every character but letters, digits and
// "-._~" percent-encoded (so "&", "=", "#", "+" and blanks cannot end the
// value or start another parameter).
QString queryValue(const QString& value);

// The maker's live-chat page for the signed-on user: the chat path and query
// on base, with the chat form of the user's display name (words joined by
// "+", each word encoded) and the company's CMF code encoded.
QString liveChat(const QString& base, const QString& chatName, const QString& cmf);

// The support web address, with "&Token=" and the encoded host token when there is one.
QString supportWeb(const QString& supportUrl, const QString& token);

} // namespace raz::supportlinks
