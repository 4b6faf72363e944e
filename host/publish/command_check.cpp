// qnhost check: what visitors of the published page will meet, found before publishing (see
// host/publish/site_check.h). One line per finding, or a JSON document with --json; exit code 1 when
// there is any finding.
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "host/cli/commands.h"
#include "host/project/menu_record.h"
#include "host/publish/site_check.h"
#include "platform/std_streams.h"

namespace {

// The record's 0x00BBGGRR as 0xRRGGBB.
Rgb RecordRgb(std::uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

class RecordReader {
public:
    explicit RecordReader(const QByteArray& bytes) : m_record(ReadMenuRecord(bytes)) {}
    const RecordValue& field(const char* name) const
    {
        return m_record.fields.at(static_cast<std::size_t>(FieldIndex(ObjectFields(), QString::fromLatin1(name))));
    }
    Rgb colour(const char* name) const { return RecordRgb(field(name).number); }
    int integer(const char* name) const { return static_cast<int>(field(name).number); }

private:
    MenuRecord m_record;
};

const RecordValue& ItemField(const RecordItem& item, const char* name)
{
    return item.fields.at(static_cast<std::size_t>(FieldIndex(ItemFields(), QString::fromLatin1(name))));
}

// The wheel's fill as the module's stylesheet gives it: rgba(R,G,B,A) of the wheel's rule.
bool WheelFill(const QString& css, Rgb& colour, double& opacity)
{
    static const QRegularExpression rule(
        QStringLiteral("#\\$ID\\$-menu\\s*\\{[^}]*background-color:\\s*rgba\\((\\d+),(\\d+),(\\d+),([0-9.]+)\\)"));
    const QRegularExpressionMatch m = rule.match(css);
    if (!m.hasMatch())
        return false;
    colour =
        (m.captured(1).toUInt() & 0xFF) << 16 | (m.captured(2).toUInt() & 0xFF) << 8 | (m.captured(3).toUInt() & 0xFF);
    opacity = m.captured(4).toDouble();
    return true;
}

// The wheel's size where the narrowest breakpoint applies: the sizes of the narrowest
// breakpoint that has its own, since every block of a wider one applies there too, else the
// object's own.
int WheelAtNarrowest(const RecordReader& record, QVector<ProjectBreakpoint> breakpoints)
{
    std::stable_sort(breakpoints.begin(), breakpoints.end(),
                     [](const ProjectBreakpoint& a, const ProjectBreakpoint& b) { return a.maxWidth > b.maxWidth; });
    int wheel = record.integer("wheelSize");
    for (const ProjectBreakpoint& b : breakpoints)
        for (const auto& [key, value] : record.field("breakpointData").map)
            if (key == QString::number(b.id))
                wheel = value.section('|', 1, 1).trimmed().toInt();
    return wheel;
}

} // namespace

int CommandCheck(const CheckArgs& args)
{
    HostSession session(args);
    session.loadProject(args.project);
    const Project& project = session.project();

    CheckPage page;
    for (const ProjectBreakpoint& b : project.breakpoints)
        if (b.maxWidth > 0 && (page.narrowest == 0 || b.maxWidth < page.narrowest))
            page.narrowest = b.maxWidth;
    for (const ProjectObject& o : project.objects) {
        // The module loads the record first, so a record it refuses is reported as such.
        ExtensionPtr ext = session.openObject(o);
        const RecordReader record(o.record);
        CheckObject c;
        c.name = o.name;
        c.label = o.label.isEmpty() ? QStringLiteral("Menu") : o.label;
        const Rgb icon = record.colour("itemIconColor"), iconHover = record.colour("itemIconHoverColor");
        for (const RecordItem& item : record.field("menuItems").items) {
            const std::uint32_t own = ItemField(item, "itemColor").number;
            const std::uint32_t ownHover = ItemField(item, "itemHoverColor").number;
            c.items.push_back(CheckItem{ItemField(item, "text").text, ItemField(item, "url").text,
                                        own == kNoColour ? icon : RecordRgb(own),
                                        ownHover == kNoColour ? iconHover : RecordRgb(ownHover)});
        }
        if (!WheelFill(QString::fromStdU16String(ext->GetCSS()), c.wheel, c.wheelOpacity)) {
            c.wheel = record.colour("itemBackgroundColor");
            c.wheelOpacity = 0.5;
        }
        const bool border = record.integer("buttonBorderWidth") > 0;
        c.buttonFill = record.colour("buttonBackgroundColor");
        c.buttonHoverFill = record.colour("buttonBackgroundHoverColor");
        c.button = border ? record.colour("buttonBorderColor") : c.buttonFill;
        c.buttonHover = border ? record.colour("buttonBorderHoverColor") : c.buttonHoverFill;
        c.buttonIcon = record.colour("buttonIconColor");
        c.buttonIconHover = record.colour("buttonIconHoverColor");
        c.wheelAtNarrowest = WheelAtNarrowest(record, project.breakpoints);
        page.objects.push_back(c);
    }

    const std::vector<Finding> findings = CheckSite(page, [](const QString& path) { return QFileInfo(path).isFile(); });
    if (args.json) {
        const QString& path = args.project;
        const bool standardInput = platform::MeansStandardInput(QFile::encodeName(path).toStdString());
        WriteOut(
            QString::fromUtf8(FindingsJson(standardInput ? QString() : QFileInfo(path).absoluteFilePath(), findings)));
    } else {
        QString out;
        for (const Finding& f : findings)
            out += FindingLine(f) + '\n';
        WriteOut(out);
    }
    return findings.empty() ? 0 : 1;
}
