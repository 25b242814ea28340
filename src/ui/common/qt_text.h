#pragma once
// UTF-8 std::string <-> QString.

#include <QString>
#include <filesystem>
#include <string>

namespace pelor {

inline QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string ss(const QString& s) {
    return s.toStdString();
}
inline QString qpath(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

} // namespace pelor
