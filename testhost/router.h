#pragma once

#include "http_request.h"
#include "http_response.h"

#include "app/raz_error.h"

#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <vector>

namespace raz::testhost {

// A refusal a handler raises; the router turns it into an answer with this status.
class HttpError : public RazError {
public:
    HttpError(int status, QString text) : RazError(std::move(text)), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

// The table of paths and handlers. A pattern is a path whose "{name}" segments
// match any one segment; the matched segments reach the handler in order.
class Router {
public:
    using Params = QStringList;
    using Handler = std::function<HttpResponse(const HttpRequest&, const Params&)>;

    void add(const QByteArray& method, const QString& pattern, Handler handler);
    // Unknown path: 404; known path, other method: 405 with Allow; a handler's
    // HttpError: its status and text; anything else it throws: 500.
    HttpResponse dispatch(const HttpRequest& request) const;

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        Handler handler;
    };
    std::vector<Route> m_routes;
};

// The JSON object of a request body, with checked access to its members.
class JsonBody {
public:
    explicit JsonBody(const HttpRequest& request);

    // A required, non-empty text member of at most maxLength characters.
    QString text(const QString& name, int maxLength = 255) const;
    // An optional text member (empty when absent).
    QString optionalText(const QString& name, int maxLength = 255) const;
    int integer(const QString& name) const;
    const QJsonObject& object() const { return m_object; }

private:
    QJsonObject m_object;
};

} // namespace raz::testhost
