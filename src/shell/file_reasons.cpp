/*
 * Turns the run-time's save and load failures, and bare errno numbers, into sentences from the
 * Strings table. save_reason and load_reason map each reason kind to its own text. Cases that
 * carry a system error go to system_reason, which maps common errno values and formats any other
 * number into st.sys_other.
 */
#include "shell/file_reasons.h"

#include <cerrno>

#include "runtime/value/sprintf.h"

namespace shell {

std::u16string system_reason(const Strings& st, int err) {
    switch (err) {
        case ENOENT:
            return st.sys_missing;
        case ENOTDIR:
            return st.sys_not_folder;
        case EACCES:
        case EPERM:
            return st.sys_denied;
        case EROFS:
            return st.sys_read_only_fs;
        case ENAMETOOLONG:
            return st.sys_name_long;
        case ELOOP:
            return st.sys_links;
        case EIO:
            return st.sys_io;
        case EISDIR:
            // A folder found where a file was expected reuses the save text for that case, and
            // ENOSPC, EDQUOT and EFBIG all read as a full disk.
            return st.save_not_a_file;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return st.save_disk_full;
        default:
            return rt::formatText(st.sys_other, {rt::Value(static_cast<double>(err))});
    }
}

std::u16string save_reason(const Strings& st, const rt::SaveError& e) {
    using Reason = rt::SaveError::Reason;
    switch (e.reason()) {
        case Reason::NoFileName:
            return st.save_no_file;
        case Reason::NotAFile:
            return st.save_not_a_file;
        case Reason::ReadOnlyFile:
            return st.save_read_only;
        case Reason::ReadOnlyFolder:
            return st.save_dir_locked;
        case Reason::DiskFull:
            return st.save_disk_full;
        case Reason::Other:
            // Other leaves the switch so that the system error number carried by the exception
            // explains it.
            break;
    }
    return system_reason(st, e.systemError());
}

std::u16string load_reason(const Strings& st, const rt::LoadError& e) {
    using Reason = rt::LoadError::Reason;
    switch (e.reason()) {
        case Reason::CannotRead:
            return system_reason(st, e.systemError());
        case Reason::NotAFile:
            return st.save_not_a_file;
        case Reason::NotAVariableFile:
            return st.file_not_ours;
        case Reason::LaterVersion:
            return st.file_newer;
        case Reason::CutShort:
            return st.file_cut_short;
        case Reason::BadChecksum:
            return st.file_checksum;
        case Reason::BadContent:
            // BadContent, and any reason value not listed here, ends at the bad-content text.
            break;
    }
    return st.file_bad_content;
}

}  // namespace shell
