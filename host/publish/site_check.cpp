/*
 * Tests the gathered facts of a page's objects against fixed rules and reports each failure as a
 * Finding. CheckSite walks the objects once, remembering the toggle labels seen so far, and asks
 * its callback whether linked files exist. Its colour tests go through ContrastRatio, with the
 * wheel first made opaque by Blend. FindingLine and FindingsJson then turn findings into text or
 * JSON; both rely on item 0 meaning the object itself and take the kind's name from
 * FindingKindName.
 */
#include "host/publish/site_check.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "host/project/answer_json.h"

namespace {

constexpr double kMinimumContrast = 3.0; // non-text contrast of user-interface parts

// Relative luminance from 0 (black) to 1 (white). Each channel is first turned from its sRGB
// encoding into linear light, because the weights, which add up to 1, hold only for linear values.
double Luminance(Rgb c)
{
    auto channel = [](unsigned v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((c >> 16) & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel(c & 0xFF);
}

// Six digits padded with zeros, so 0x00ff0a reads "#00FF0A"; the mask drops whatever lies above
// the 24 colour bits.
QString Hex(Rgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }

// Two decimals, cut rather than rounded, so that a ratio just below 3 never reads "3.00".
QString RatioText(double ratio)
{
    return QString::number(std::floor(ratio * 100) / 100, 'f', 2) + QStringLiteral(":1");
}

} // namespace

// The order of the colours does not matter. Results run from 1 for equal colours to 21 for black
// and white (1.05 / 0.05), and the added 0.05 keeps black from dividing by zero.
double ContrastRatio(Rgb a, Rgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb Blend(Rgb colour, double opacity, Rgb under)
{
    // An opacity outside 0 to 1 is clamped. Half opacity becomes 128 of 255, so black at 0.5 over
    // white gives 255 * 127 / 255 = 127 in each channel, #7F7F7F.
    const long alpha = std::lround(std::clamp(opacity, 0.0, 1.0) * 255);
    Rgb out = 0;
    for (int shift : {16, 8, 0}) {
        const long top = (colour >> shift) & 0xFF, bottom = (under >> shift) & 0xFF;
        // The two weights add up to 255, so the result stays within 0 to 255 and cannot spill into
        // the next channel when shifted.
        const long v = std::lround(static_cast<double>(top * alpha + bottom * (255 - alpha)) / 255.0);
        out |= static_cast<Rgb>(v) << shift;
    }
    return out;
}

QString FindingKindName(FindingKind kind)
{
    // Without a default case, compilers can warn when a new kind has no name here; a value outside
    // the enum gets an empty string.
    switch (kind) {
    case FindingKind::iconContrast:
        return QStringLiteral("icon-contrast");
    case FindingKind::buttonContrast:
        return QStringLiteral("button-contrast");
    case FindingKind::unnamedItem:
        return QStringLiteral("unnamed-item");
    case FindingKind::duplicateLabel:
        return QStringLiteral("duplicate-label");
    case FindingKind::emptyLink:
        return QStringLiteral("empty-link");
    case FindingKind::scriptLink:
        return QStringLiteral("script-link");
    case FindingKind::missingFile:
        return QStringLiteral("missing-file");
    case FindingKind::wheelTooWide:
        return QStringLiteral("wheel-too-wide");
    }
    return {};
}

std::vector<Finding> CheckSite(const CheckPage& page, const std::function<bool(const QString&)>& fileExists)
{
    std::vector<Finding> out;
    QHash<QString, QString> labels; // label -> the first object that has it
    for (const CheckObject& o : page.objects) {
        // Takes the item's place counted from 1, hence the item - 1 index; with 0 the finding
        // belongs to the object and carries no item text.
        auto add = [&](FindingKind kind, int item, const QString& message, double ratio = 0) {
            out.push_back(Finding{kind, o.name, item, item > 0 ? o.items[item - 1].text : QString(), message, ratio});
        };
        // Compares the uncut ratio, so exactly 3 passes and 2.999 is reported, as 2.99:1.
        auto contrast = [&](FindingKind kind, int item, const QString& what, Rgb fore, const QString& where, Rgb back) {
            const double ratio = ContrastRatio(fore, back);
            if (ratio < kMinimumContrast)
                add(kind, item,
                    QStringLiteral("%1 %2 on %3 %4: contrast %5, below 3:1")
                        .arg(what, Hex(fore), where, Hex(back), RatioText(ratio)),
                    ratio);
        };

        // ContrastRatio knows only opaque colours, so icons are measured against what shows once
        // the wheel is drawn over the page.
        const Rgb wheel = Blend(o.wheel, o.wheelOpacity, page.background);
        for (std::size_t k = 0; k < o.items.size(); ++k) {
            const CheckItem& item = o.items[k];
            const int n = static_cast<int>(k + 1);
            contrast(FindingKind::iconContrast, n, QStringLiteral("icon"), item.icon, QStringLiteral("the wheel"),
                     wheel);
            // Tested only when the colour changes, or one weak icon would be reported twice.
            if (item.iconHover != item.icon)
                contrast(FindingKind::iconContrast, n, QStringLiteral("icon under the pointer"), item.iconHover,
                         QStringLiteral("the wheel"), wheel);
            if (item.text.trimmed().isEmpty())
                add(FindingKind::unnamedItem, n, QStringLiteral("no name: screen readers have nothing to announce"));
            // The link tests form one chain, so an item gets at most one link finding. A link of
            // nothing but spaces counts as empty.
            const QString url = item.url.trimmed();
            static const QString fileScheme = QStringLiteral("file://");
            if (url.isEmpty()) {
                add(FindingKind::emptyLink, n, QStringLiteral("empty link: it reloads the page"));
            } else if (url.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive)) {
                add(FindingKind::scriptLink, n,
                    QStringLiteral("javascript: link: the page's policy lets no such link run"));
            } else if (const qsizetype at = item.url.indexOf(fileScheme); at >= 0) {
                const QString path = item.url.mid(at + fileScheme.size()).replace('\\', '/');
                if (!fileExists(path))
                    add(FindingKind::missingFile, n,
                        QStringLiteral("links to %1, which is not there: publishing leaves it out").arg(path));
            }
        }

        contrast(FindingKind::buttonContrast, 0, QStringLiteral("button"), o.button, QStringLiteral("the page"),
                 page.background);
        if (o.buttonHover != o.button)
            contrast(FindingKind::buttonContrast, 0, QStringLiteral("button under the pointer"), o.buttonHover,
                     QStringLiteral("the page"), page.background);
        // The icon lies on the button, so it is measured against the button's fill and not the
        // page.
        contrast(FindingKind::buttonContrast, 0, QStringLiteral("button icon"), o.buttonIcon,
                 QStringLiteral("the button"), o.buttonFill);
        // A change of either colour makes a new pair to test, even when the other stays the same.
        if (o.buttonIconHover != o.buttonIcon || o.buttonHoverFill != o.buttonFill)
            contrast(FindingKind::buttonContrast, 0, QStringLiteral("button icon under the pointer"), o.buttonIconHover,
                     QStringLiteral("the button"), o.buttonHoverFill);

        // Only the first holder of a label is stored: if A, B and C share one, B and C each get a
        // finding that names A. Labels must match exactly, case and spaces included.
        const auto first = labels.constFind(o.label);
        if (first != labels.constEnd())
            add(FindingKind::duplicateLabel, 0,
                QStringLiteral(
                    "toggle label \"%1\" is also that of %2: screen-reader users cannot tell the menus apart")
                    .arg(o.label, *first));
        else
            labels.insert(o.label, o.name);

        // A page without breakpoints has narrowest 0 and skips this test; a wheel exactly as wide
        // as the breakpoint passes.
        if (page.narrowest > 0 && o.wheelAtNarrowest > page.narrowest)
            add(FindingKind::wheelTooWide, 0,
                QStringLiteral("the wheel (%1 px) is wider than the narrowest breakpoint (%2 px)")
                    .arg(o.wheelAtNarrowest)
                    .arg(page.narrowest));
    }
    return out;
}

QString FindingLine(const Finding& f)
{
    QString where = f.object;
    // The item text goes in last, so a "%1" or "%2" inside it is never taken for a placeholder.
    if (f.item > 0)
        where += QStringLiteral(" item %1 \"%2\"").arg(f.item).arg(f.itemText);
    return where + QStringLiteral(": ") + f.message + QStringLiteral(" [") + FindingKindName(f.kind) + ']';
}

QByteArray FindingsJson(const QString& project, const std::vector<Finding>& findings)
{
    JsonValue answer = JsonAnswer("qnhostCheck");
    answer.add("project", project.isEmpty() ? JsonValue() : JsonValue(project));
    JsonValue list = JsonValue::Array();
    for (const Finding& f : findings) {
        // Only these two kinds fill in ratio; another kind that measures contrast must be added
        // here for its ratio to reach the JSON.
        const bool contrast = f.kind == FindingKind::iconContrast || f.kind == FindingKind::buttonContrast;
        JsonValue o = JsonValue::Object();
        o.add("object", f.object);
        o.add("item", f.item > 0 ? JsonValue(f.item) : JsonValue());
        o.add("itemText", f.item > 0 ? JsonValue(f.itemText) : JsonValue());
        o.add("kind", FindingKindName(f.kind));
        o.add("message", f.message);
        // Cut to two decimals in the same way as RatioText, so the number agrees with the one in
        // the message.
        o.add("ratio", contrast ? JsonValue::Decimal(std::floor(f.ratio * 100) / 100, 2) : JsonValue());
        list.append(o);
    }
    answer.add("findings", list);
    return answer.text();
}
