#pragma once

#include <QString>

namespace raz::testhost {

class HostStore;
class Router;
class TokenStore;

// The maker's file-transfer server as the data-file updates use it: files of
// a folder (the setting "files_folder", by default data/testhost/files beside
// the program) addressed by their path under it ("/RAZ/prod/IN_MOXFiles.ini"),
// their date and time and their content, to signed-on users only. Drills: the
// settings "file_missing" (answered as not there) and "file_truncated" (sent
// cut short, with the size and digest of the whole file).
class FileService {
public:
    FileService(HostStore& store, TokenStore& tokens);
    void addRoutes(Router& router);

    static QString shippedFolder();

private:
    QString resolve(const QString& path) const;

    HostStore& m_store;
    TokenStore& m_tokens;
};

} // namespace raz::testhost
