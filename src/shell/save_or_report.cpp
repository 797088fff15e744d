/*
 * Turns any rt::Error thrown by a save into one error dialog; name_to_save uses it to refuse
 * folder names before adding an extension.
 */
#include "shell/save_or_report.h"

#include "runtime/host.h"
#include "runtime/value/value.h"
#include "shell/file_reasons.h"

namespace shell {

bool save_or_report(const std::string& file, const std::function<void()>& save,
                    std::u16string Strings::*failed) {
    std::string named = file, why;
    try {
        save();
        return true;
    } catch (const rt::SaveError& e) {
        // rt::SaveError carries its own path, so the dialog names the refused file.
        named = e.path();
        why = rt::utf8(save_reason(text_table(), e));
    } catch (const rt::Error& e) {
        why = e.what();
    }
    const Strings& st = text_table();
    rt::errordlg("\"" + named + "\" " + rt::utf8(st.*failed) + "\n" + why, rt::utf8(st.file_error));
    return false;
}

std::optional<std::string> name_to_save(const std::string& file, const char* ext,
                                        std::size_t from) {
    if (!save_or_report(file, [&] { rt::requireFileName(file); })) return std::nullopt;
    // With from 4, "a.b/x" gains ext: the point at index 1 lies before from.
    return file.find('.', from) == std::string::npos ? file + ext : file;
}

}  // namespace shell
