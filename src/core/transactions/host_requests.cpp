/*
 * Keeps the installed document submission and inquiry sending as function-local statics and counts
 * the live sessions. With no handler installed, submission gives "Failed" and inquiry sending does
 * nothing. Any live session makes exchangeRunning true.
 */
#include "transactions/host_requests.h"

namespace raz {

namespace {
THostRequests::DocumentSubmission& submission()
{
    static THostRequests::DocumentSubmission f;
    return f;
}
THostRequests::InquirySend& inquirySend()
{
    static THostRequests::InquirySend f;
    return f;
}
// Sessions may overlap; the count keeps exchangeRunning true until the last one ends.
int g_sessions = 0;
} // namespace

void THostRequests::setDocumentSubmission(DocumentSubmission f)
{
    submission() = std::move(f);
}

void THostRequests::setInquirySend(InquirySend f)
{
    inquirySend() = std::move(f);
}

QString THostRequests::submitDocuments(const QString& control, int kind)
{
    return submission() ? submission()(control, kind) : QStringLiteral("Failed");
}

void THostRequests::sendInquiry(const QString& reference)
{
    if (inquirySend())
        inquirySend()(reference);
}

THostRequests::Session::Session()
{
    ++g_sessions;
}

THostRequests::Session::~Session()
{
    --g_sessions;
}

bool THostRequests::exchangeRunning()
{
    return g_sessions > 0;
}

} // namespace raz
