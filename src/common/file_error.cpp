#include "common/file_error.h"

#include "common/message_table.h"

#include <cerrno>

namespace pelor {

file_error::file_error(int code, const std::filesystem::path& path, const std::string& what)
    : std::runtime_error(what), code_(code), path_(path) {}

int file_error_code_of(const std::error_code& ec) {
    if (ec.category() != std::generic_category() && ec.category() != std::system_category())
        return err_io;
    switch (ec.value()) {
    case ENOENT:
        return err_file_not_found;
    case ENOTDIR:
        return err_path_not_found;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
    case EISDIR:
        return err_bad_file_name;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
        return err_permission_denied;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
        return err_device_unavailable;
    case EIO:
        return err_disk_not_ready;
    case ENOSPC:
    case EDQUOT:
        return err_disk_full;
    default:
        return err_io;
    }
}

const char* file_error_summary(int code) {
    switch (code) {
    case err_file_not_found:
        return "fichier introuvable";
    case err_bad_file_name:
        return "nom de fichier incorrect";
    case err_device_unavailable:
        return "périphérique non disponible";
    case err_permission_denied:
        return "accès refusé";
    case err_disk_not_ready:
        return "disque non prêt ou illisible";
    case err_disk_full:
        return "disque plein";
    case err_path_not_found:
        return "chemin introuvable";
    case err_input_past_end:
        return "fichier vide ou tronqué";
    default:
        return "erreur d'entrée-sortie";
    }
}

void throw_file_error(const std::filesystem::path& path, const std::error_code& ec) {
    const int code = file_error_code_of(ec);
    throw file_error(code, path,
                     path.string() + " : " + file_error_summary(code) + " (" + ec.message() + ")");
}

std::string file_error_text(int code, const message_table& messages) {
    switch (code) {
    case err_permission_denied:
        return messages.message(228);
    case err_disk_not_ready:
        return messages.message(229);
    case err_device_unavailable:
        return messages.message(230);
    case err_bad_file_name:
        return messages.message(231);
    default:
        return messages.message(211) + std::to_string(code) + messages.message(212);
    }
}

} // namespace pelor
