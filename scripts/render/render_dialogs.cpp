// Renders every dialog template to PNG, and the wizard frame with its mode
// page, so the windows can be looked at without a desktop:
//   lintava-render <output folder> [suffix]
// The settings file is not touched; the language list shows the packs shipped in
// resources/Language, and the frame uses the built-in texts, or the pack named by
// LINTAVA_RENDER_LANGUAGE_PACK (a file path).
#include "gui/app_errors.h"
#include "gui/language_pack.h"
#include "gui/platform/dialog.h"
#include "gui/program_paths.h"
#include "gui/settings.h"
#include "gui/wizard_frame.h"
#include "ids/strings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// The language-pack section of each template.
const std::map<std::string, std::string> kSections = {
    {"1211_configure_zip", "configzip_DLG"},
    {"1212_wait_window", "wait_DLG"},
    {"1213_wizard_frame", "main_DLG"},
    {"1214_decoding_window", "decodeprocess_DLG"},
    {"1215_djvused_progress", "djvused_DLG"},
    {"1216_error_window", "error_DLG"},
    {"1224_mode_page", "mainSDLG"},
    {"1217_batch_mode_page", "batchmodeSDLG"},
    {"1218_burn_ocr_page", "burnocrSDLG"},
    {"1219_decoder_page", "decoderSDLG"},
    {"1220_extract_page", "extractocrSDLG"},
    {"1221_manual_mode_page", "manualmodeSDLG"},
    {"1222_picture_dump_page", "picturedumpSDLG"},
    {"1223_remove_page", "removeocrSDLG"},
    {"1225_conversion_progress", "process_DLG"},
};

bool Save(QWidget* w, const QString& path) {
    // The natural size (adjustSize would cap it to part of the small offscreen screen).
    w->resize(w->sizeHint().expandedTo(w->minimumSizeHint()));
    QApplication::processEvents();
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/1310.png")));
    if (argc < 2) {
        std::fprintf(stderr, "usage: lintava-render <output folder> [suffix]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(out);
    const QString scratch = QDir::tempPath() + QStringLiteral("/lintava-render-settings.ini");
    gui::OverrideProgramPaths({scratch.toStdString(), {LINTAVA_SOURCE_LANGUAGE_DIR}, {}});
    // A chosen pack is named in the settings, so the frame picks it as at start-up.
    const char* packPath = std::getenv("LINTAVA_RENDER_LANGUAGE_PACK");
    if (packPath != nullptr) {
        gui::Lang().ScanLanguages();
        const QString wanted = QFileInfo(QString::fromLocal8Bit(packPath)).canonicalFilePath();
        for (const gui::LanguageFile& file : gui::Lang().Languages())
            if (QFileInfo(QString::fromStdString(file.path)).canonicalFilePath() == wanted)
                gui::AppSettings().common.language = file.name;
    }
    bool ok = true;

    // The frame as the program shows it first.
    gui::AppTitle() = gui::LangText(ids::text::kAppTitle);
    gui::WizardFrame frame;
    if (!frame.createModeless(nullptr)) return 1;
    gui::ApplyToDialog(frame, "main_DLG");
    frame.RefreshPageTexts();
    ok &= Save(frame.widget(), out + QStringLiteral("/frame-mode-page%1.png").arg(suffix));
    frame.destroy();

    // Every template on its own.
    const QStringList templates = QDir(QStringLiteral(":/dialogs")).entryList({QStringLiteral("*.ui")});
    for (const QString& name : templates) {
        const QString base = name.chopped(3);
        bool numbered = false;
        const int id = base.section(u'_', 0, 0).toInt(&numbered);
        platform::Dialog d = numbered ? platform::Dialog(id) : platform::Dialog(base.toStdString());
        if (!d.createModeless(nullptr)) {
            std::printf("FAILED %s\n", qPrintable(name));
            ok = false;
            continue;
        }
        if (auto section = kSections.find(base.toStdString()); section != kSections.end())
            gui::ApplyToDialog(d, section->second);
        ok &= Save(d.widget(), out + QStringLiteral("/dialog-%1%2.png").arg(base, suffix));
        d.destroy();
    }
    QFile::remove(scratch);
    return ok ? 0 : 1;
}
