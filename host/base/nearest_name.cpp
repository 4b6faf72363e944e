#include "host/base/nearest_name.h"

#include <algorithm>
#include <vector>

QString NearestName(const QString& name, const QStringList& candidates)
{
    // Optimal string alignment distance: insertions, deletions, substitutions and swaps of
    // neighbours each count one.
    auto distance = [](const QString& a, const QString& b) {
        const int n = a.size(), m = b.size();
        std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
        for (int i = 0; i <= n; ++i)
            d[i][0] = i;
        for (int j = 0; j <= m; ++j)
            d[0][j] = j;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= m; ++j) {
                const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
                d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
                if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                    d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        return d[n][m];
    };
    QString best;
    int bestDistance = 0;
    for (const QString& c : candidates) {
        const int dist = distance(name.toLower(), c);
        if (best.isEmpty() || dist < bestDistance) {
            best = c;
            bestDistance = dist;
        }
    }
    // A slip changes a character or two; beyond that the name was meant to be another word.
    const int allowed = name.size() <= 4 ? 1 : 2;
    return bestDistance <= allowed ? best : QString();
}
