// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "markdown/note_export.h"

#include "markdown/html_renderer.h"
#include "markdown/link_rules.h"
#include "models/note.h"

namespace markdown {

namespace {

// The stylesheet written inline into every exported page's style element. The policy allows styles
// only as 'unsafe-inline', so an inline sheet is the only kind the page can use. The dark-scheme
// media query lets the one file follow the reader's light or dark setting.
const char pageStyle[]
    = R"(body{font-family:Inter,system-ui,sans-serif;line-height:1.6;max-width:46rem;margin:2rem auto;padding:0 1rem;color:#1c1b20;background:#fff}
h1,h2,h3{line-height:1.25}
pre,code{font-family:"JetBrains Mono",ui-monospace,monospace;font-size:.9em}
pre{background:#f3eff7;padding:.8rem 1rem;border-radius:8px;overflow-x:auto}
:not(pre)>code{background:#f3eff7;padding:.1em .3em;border-radius:4px}
blockquote{margin:0;padding-left:1rem;border-left:3px solid #cabeff;color:#48454e}
table{border-collapse:collapse}th,td{border:1px solid #cac4d0;padding:.3rem .6rem}
img{max-width:100%}
a{color:#615690}
ul.tasks{list-style:none;padding-left:1.2rem}
.image-placeholder{color:#79747e;font-style:italic}
@media (prefers-color-scheme:dark){body{color:#e6e1e9;background:#141218}pre,:not(pre)>code{background:#2b2930}blockquote{color:#c9c4d0}a{color:#cabeff}}
)";

QString securityPolicy(bool remoteImages)
{
    // Everything is denied by default, scripts included, since script-src falls back to
    // default-src 'none'. Images may come only from data: URLs, plus http: and https: when
    // remoteImages is set. Example: false gives "img-src data:", and true gives "img-src data:
    // http: https:".
    return QStringLiteral("default-src 'none'; style-src 'unsafe-inline'; img-src data:%1")
        .arg(remoteImages ? QStringLiteral(" http: https:") : QString());
}

// A depth-first walk that gathers each image node's target in document order. Duplicates are kept,
// which is harmless because the list is only used for contains() lookups.
void collectImageTargets(const Node& node, QStringList& targets)
{
    if (node.kind == NodeKind::image)
        targets << node.target;
    for (const Node& child : node.children)
        collectImageTargets(child, targets);
}

// The note's attachments that its body does not show, one image to a paragraph.
Node unshownAttachments(const Note& note, const Node& body)
{
    // Attachment entries are matched against the parsed image targets by exact string equality. An
    // attachment that the body links under a differently spelled path therefore still counts as
    // unshown.
    QStringList shown;
    collectImageTargets(body, shown);
    // A plain container: only its children carry content, and each child is a paragraph that holds
    // exactly one image.
    Node images;
    for (const QString& link : note.attachments) {
        if (shown.contains(link))
            continue;
        Node paragraph{.kind = NodeKind::paragraph};
        paragraph.children.push_back(Node{.kind = NodeKind::image, .target = link});
        images.children.push_back(std::move(paragraph));
    }
    return images;
}

} // namespace

QByteArray exportNote(const Note& note, const ExportOptions& options)
{
    // The body and the attachments section are rendered with the same options, so their images are
    // resolved and embedded alike.
    const HtmlOptions html{.target = HtmlTarget::standalone,
                           .notesDir = options.notesDir,
                           .attachmentsDir = options.attachmentsDir,
                           .remoteImages = options.remoteImages};
    // The body is parsed once, and the one tree serves both for rendering and for finding which
    // attachments it already shows.
    const Node body = parse(note.body());
    // The %2 placeholder appears twice, in the title element and in the heading, and both are
    // filled with the one escaped title. Escaping keeps markup in a title from becoming page
    // elements.
    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<meta http-equiv=\"Content-Security-Policy\" content=\"%1\">\n"
                                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                                  "<title>%2</title>\n<style>\n%3</style>\n</head>\n<body>\n<h1 class=\"note-title\">%2</h1>\n")
                       .arg(securityPolicy(options.remoteImages), note.title.toHtmlEscaped(), QString::fromUtf8(pageStyle));
    page += renderHtml(body, html);
    const Node attachments = unshownAttachments(note, body);
    // When there are no attachments, or the body already shows every one of them, no empty section
    // is written.
    if (!attachments.children.empty())
        page += QStringLiteral("<section class=\"attachments\">\n") + renderHtml(attachments, html)
            + QStringLiteral("</section>\n");
    page += QStringLiteral("</body>\n</html>\n");
    // The page is encoded as UTF-8 only here, at the end, to match the charset declared in the
    // head.
    return page.toUtf8();
}

} // namespace markdown
