// Pictures for the user manual, made from the module as a host sees it: the design-view preview
// and the property sheet, its pages and dialogs, opened through Properties and found on screen
// by their titles and control ids. A dialog that is not there (yet) is skipped, leaving a gap
// in the manual rather than failing the build.
//
//   manual_screenshots MODULE OUT_DIR
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "host/edit/font_registration.h"
#include "host/edit/qpainter_device_context.h"
#include "host/session/host_session.h"
#include "host/session/module_loader.h"

namespace {

// A small site: the page being edited, with bookmarks, and a folder of pages.
const char16_t* kSite = u"<site>"
                        u"<page name=\"index\" url=\"./index.html\" current_page=\"true\">"
                        u"<bookmark name=\"top\"/><bookmark name=\"contact\"/></page>"
                        u"<folder name=\"about\">"
                        u"<page name=\"team\" url=\"./about/team.html\"/>"
                        u"<page name=\"history\" url=\"./about/history.html\"/>"
                        u"</folder>"
                        u"<page name=\"prices\" url=\"./prices.html\"/>"
                        u"</site>";

template <typename T> T* FindById(QWidget* root, int id)
{
    if (!root)
        return nullptr;
    for (T* w : root->findChildren<T*>())
        if (w->property("controlId").toInt() == id)
            return w;
    return nullptr;
}

QDialog* Modal() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

// Steps run one per timer tick, so that every modal loop the module starts keeps turning. A step
// returns true when it is done; a step that waits gives up after a while and the run moves on.
class Shooter {
public:
    explicit Shooter(QString outDir) : m_outDir(std::move(outDir)) {}

    void Add(const char* what, std::function<bool()> step) { m_steps.push_back({what, std::move(step)}); }

    void Start()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start(150);
    }

    void Save(QWidget* widget, const char* name)
    {
        const QString path = QDir(m_outDir).filePath(QString::fromLatin1(name) + ".png");
        if (widget && widget->grab().save(path))
            std::printf("manual_screenshots: %s\n", path.toUtf8().constData());
        else
            Skip(name);
    }

    void Skip(const char* what)
    {
        std::fprintf(stderr, "manual_screenshots: skipped %s\n", what);
        ++m_skipped;
    }

    int skipped() const { return m_skipped; }

private:
    void Tick()
    {
        if (m_index >= m_steps.size()) {
            m_timer.stop();
            return;
        }
        Step& s = m_steps[m_index];
        if (s.run()) {
            ++m_index;
            m_waited = 0;
        } else if (++m_waited > 40) {
            Skip(s.what);
            ++m_index;
            m_waited = 0;
        }
    }

    struct Step {
        const char* what;
        std::function<bool()> run;
    };
    QString m_outDir;
    std::vector<Step> m_steps;
    std::size_t m_index = 0;
    int m_waited = 0;
    int m_skipped = 0;
    QTimer m_timer;
};

void SavePreview(IQuarnelExtension& ext, const QString& outDir)
{
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QPainterDeviceContext dc(painter, 96);
        RECT r;
        r.right = 96;
        r.bottom = 96;
        ext.Draw(&dc, &r);
    }
    const QString path = QDir(outDir).filePath("preview.png");
    if (image.save(path))
        std::printf("manual_screenshots: %s\n", path.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: manual_screenshots MODULE OUT_DIR\n");
        return 2;
    }
    // The dialogs remember addresses and folders per user; keep the user's own settings out of it.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quarnel"));
    QCoreApplication::setApplicationName(QStringLiteral("qnhost"));
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);

    ModuleLoader module;
    if (!module.load(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "manual_screenshots: %s\n", module.error().toUtf8().constData());
        return 1;
    }
    const QString assets = QStringLiteral(VELQUOR_ASSET_DIR);
    RegisterIconFonts(assets + "/fontawesome/", assets + "/font-library/");
    ExtensionPtr ext(module.create(), ExtensionDeleter{module.destroy});
    ext->SetFontLibraryFolder((assets + "/font-library/").toStdU16String(),
                              (assets + "/fontawesome/").toStdU16String());
    ext->SetSiteStructure(kSite);
    SavePreview(*ext, outDir);

    Shooter shots(outDir);
    QDialog* sheet = nullptr;
    QDialog* editor = nullptr;
    int settle = 0;
    // Waits a few ticks after a window appears, so that it is laid out and painted.
    auto settled = [&settle] { return ++settle > 3 ? (settle = 0, true) : false; };

    shots.Add("the property sheet", [&] {
        QDialog* m = Modal();
        if (!m || m->windowTitle() != QLatin1String("Velquor") || !settled())
            return false;
        sheet = m;
        sheet->resize(sheet->sizeHint().expandedTo(QSize(560, 480)));
        return true;
    });
    shots.Add("sheet_general", [&] {
        shots.Save(sheet, "sheet_general");
        return true;
    });
    shots.Add("sheet_style", [&] {
        auto* tabs = sheet ? sheet->findChild<QTabWidget*>() : nullptr;
        if (!tabs || tabs->count() < 2) {
            shots.Skip("sheet_style");
            return true;
        }
        tabs->setCurrentIndex(1);
        if (!settled())
            return false;
        shots.Save(sheet, "sheet_style");
        return true;
    });
    shots.Add("icon_list", [&] {
        auto* icons = FindById<QComboBox>(sheet, 5065);
        if (!icons) {
            shots.Skip("icon_list");
            return true;
        }
        if (!icons->view()->isVisible())
            icons->showPopup();
        if (!settled())
            return false;
        shots.Save(icons->view()->window(), "icon_list");
        icons->hidePopup();
        return true;
    });
    shots.Add("the item editor", [&] {
        auto* tabs = sheet ? sheet->findChild<QTabWidget*>() : nullptr;
        auto* tree = FindById<QTreeWidget>(sheet, 345);
        auto* edit = FindById<QPushButton>(sheet, 5028);
        if (!tabs || !tree || !edit || !tree->topLevelItem(0) || tree->topLevelItem(0)->childCount() == 0) {
            shots.Skip("item_editor");
            return true;
        }
        tabs->setCurrentIndex(0);
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        QTimer::singleShot(0, edit, &QPushButton::click);
        return true;
    });
    shots.Add("item_editor", [&] {
        QDialog* m = Modal();
        if (!m || m == sheet || !settled())
            return false;
        editor = m;
        shots.Save(editor, "item_editor");
        return true;
    });
    shots.Add("select_page", [&] {
        auto* select = FindById<QPushButton>(editor, 192);
        if (!select || !select->isVisible()) {
            shots.Skip("select_page");
            return true;
        }
        QTimer::singleShot(0, select, &QPushButton::click);
        return true;
    });
    shots.Add("select_page", [&] {
        QDialog* m = Modal();
        if (!m || m == sheet || m == editor || !settled())
            return false;
        shots.Save(m, "select_page");
        m->reject();
        return true;
    });
    // Close whatever is still open, innermost first; Cancel everywhere, so nothing is kept.
    shots.Add("closing", [&] {
        if (QDialog* m = Modal()) {
            m->reject();
            return false;
        }
        return true;
    });

    int exitCode = 0;
    QTimer::singleShot(0, [&] {
        shots.Start();
        ext->Properties(nullptr);
        // Properties returned: the sheet is closed (or the editor is not in this build).
        QTimer::singleShot(300, &app, &QApplication::quit);
    });
    // Never hang a build on a dialog that does not close.
    QTimer::singleShot(60000, [&] {
        std::fprintf(stderr, "manual_screenshots: gave up waiting for the dialogs\n");
        exitCode = 3;
        while (QDialog* m = Modal())
            m->reject();
        app.quit();
    });
    app.exec();
    if (shots.skipped() > 0)
        std::fprintf(stderr, "manual_screenshots: %d picture(s) skipped\n", shots.skipped());
    return exitCode;
}
