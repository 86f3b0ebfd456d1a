// SPDX-FileCopyrightText: 2026 Ombrel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "markdown/markdown_document.h"

#include "markdown/md4c_text.h"

#include <md4c.h>

#include <optional>

namespace markdown {

namespace {

// md4c's default alignment, and any other value, maps to none.
CellAlign cellAlign(MD_ALIGN align)
{
    switch (align) {
    case MD_ALIGN_LEFT: return CellAlign::left;
    case MD_ALIGN_CENTER: return CellAlign::center;
    case MD_ALIGN_RIGHT: return CellAlign::right;
    default: return CellAlign::none;
    }
}

// The designated initializer sets kind only; every other field keeps its default from Node.
Node node(NodeKind kind) { return Node{.kind = kind}; }

// The type of detail depends on the block type, so each case casts it to the detail struct md4c
// gives for that type; block types with no case return nullopt.
std::optional<Node> blockNode(MD_BLOCKTYPE type, void* detail)
{
    switch (type) {
    case MD_BLOCK_P: return node(NodeKind::paragraph);
    case MD_BLOCK_H: {
        Node heading = node(NodeKind::heading);
        heading.level = int(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
        return heading;
    }
    case MD_BLOCK_QUOTE: return node(NodeKind::quote);
    case MD_BLOCK_UL: return node(NodeKind::bulletList);
    case MD_BLOCK_OL: {
        Node list = node(NodeKind::orderedList);
        // The list's first number is kept in level, which the renderer turns into a start
        // attribute.
        list.level = int(static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start);
        return list;
    }
    case MD_BLOCK_LI: return node(NodeKind::listItem);
    case MD_BLOCK_CODE: {
        Node code = node(NodeKind::codeBlock);
        code.target = md4c_text::attribute(static_cast<MD_BLOCK_CODE_DETAIL*>(detail)->lang);
        return code;
    }
    case MD_BLOCK_HR: return node(NodeKind::rule);
    case MD_BLOCK_TABLE: return node(NodeKind::table);
    case MD_BLOCK_TR: return node(NodeKind::tableRow);
    case MD_BLOCK_TH:
    case MD_BLOCK_TD: {
        Node cell = node(NodeKind::tableCell);
        // Header and data cells share one detail struct; only the type tells them apart.
        cell.header = type == MD_BLOCK_TH;
        cell.align = cellAlign(static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align);
        return cell;
    }
    default:
        // The document itself, a table's head and body: their content belongs to the parent.
        return std::nullopt;
    }
}

std::optional<Node> spanNode(MD_SPANTYPE type, void* detail)
{
    switch (type) {
    case MD_SPAN_EM: return node(NodeKind::emphasis);
    case MD_SPAN_STRONG: return node(NodeKind::strong);
    case MD_SPAN_DEL: return node(NodeKind::strikethrough);
    case MD_SPAN_CODE: return node(NodeKind::code);
    case MD_SPAN_A: {
        Node link = node(NodeKind::link);
        link.target = md4c_text::attribute(static_cast<MD_SPAN_A_DETAIL*>(detail)->href);
        return link;
    }
    case MD_SPAN_IMG: {
        Node image = node(NodeKind::image);
        image.target = md4c_text::attribute(static_cast<MD_SPAN_IMG_DETAIL*>(detail)->src);
        return image;
    }
    default: return std::nullopt;
    }
}

// Builds the tree from md4c's callbacks. The stack holds the open nodes; a level that makes no
// node of its own (or lies deeper than maxDepth) repeats its parent, so every leave pops one entry.
class TreeBuilder {
public:
    // The root sits at the bottom of the stack and is never popped, since each enter pushes
    // exactly one entry and each leave pops one.
    explicit TreeBuilder(Node& root) : _open{&root} {}

    void enterBlock(MD_BLOCKTYPE type, void* detail)
    {
        std::optional<Node> block = blockNode(type, detail);
        // Only list items carry task detail; blockNode always makes a node for them, so the check
        // on block only guards the dereference.
        if (block && type == MD_BLOCK_LI)
            _markTask(*block, *static_cast<MD_BLOCK_LI_DETAIL*>(detail));
        _enter(std::move(block));
    }

    void enterSpan(MD_SPANTYPE type, void* detail) { _enter(spanNode(type, detail)); }

    void leave()
    {
        Node* closed = _open.back();
        _open.pop_back();
        // An image's alternative text arrives as child spans; on leaving, they are flattened into
        // text through plainText. When the image made no node of its own because it was too deep,
        // the popped entry is the parent repeated, which must keep its children, and the pointer
        // comparison skips it.
        if (closed->kind == NodeKind::image && closed != _open.back()) {
            for (const Node& child : closed->children)
                closed->text += plainText(child);
            closed->children.clear();
        }
    }

    void text(MD_TEXTTYPE type, QStringView text)
    {
        switch (type) {
        // A hard break becomes a node; a soft break stays inside the text as a newline.
        case MD_TEXT_BR: _top().children.push_back(node(NodeKind::lineBreak)); return;
        case MD_TEXT_SOFTBR: _append(u"\n"); return;
        case MD_TEXT_NULLCHAR: _append(QString(QChar::ReplacementCharacter)); return;
        case MD_TEXT_ENTITY: _append(md4c_text::decodeEntity(text)); return;
        default: _append(text);
        }
    }

private:
    Node& _top() { return *_open.back(); }

    void _markTask(Node& item, const MD_BLOCK_LI_DETAIL& detail)
    {
        if (!detail.is_task)
            return;
        // A space marks an open task; any other mark, such as "x", counts as done.
        item.task = detail.task_mark == ' ' ? TaskState::open : TaskState::done;
        // md4c enters blocks in reading order, so the count matches the index the reading view's
        // task links carry.
        item.taskIndex = _tasks++;
    }

    void _enter(std::optional<Node> child)
    {
        // With root plus 48 open levels the size is 49, which is over maxDepth, so the node is not
        // made: the parent is pushed again, and its text lands in that parent with the formatting
        // lost.
        if (!child || int(_open.size()) > maxDepth) {
            _open.push_back(_open.back());
            return;
        }
        _top().children.push_back(std::move(*child));
        // Pointers on the stack stay valid because only the innermost open node's children grow; a
        // reallocation there moves only siblings that are already closed.
        _open.push_back(&_top().children.back());
    }

    void _append(QStringView text)
    {
        Node& top = _top();
        // Code spans and code blocks keep their text on the node itself, which is where the
        // renderer and plainText read it.
        if (top.kind == NodeKind::code || top.kind == NodeKind::codeBlock) {
            top.text += text;
            return;
        }
        // Adjacent pieces merge into one text node: "a", the entity "&amp;" and "b" become a
        // single text "a&b".
        if (top.children.empty() || top.children.back().kind != NodeKind::text)
            top.children.push_back(node(NodeKind::text));
        top.children.back().text += text;
    }

    std::vector<Node*> _open;
    int _tasks = 0;
};

TreeBuilder& builder(void* userdata) { return *static_cast<TreeBuilder*>(userdata); }

} // namespace

Node parse(const QString& body)
{
    Node root;
    TreeBuilder tree(root);
    MD_PARSER parser{};
    parser.flags = md4c_text::parserFlags;
    parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* userdata) {
        builder(userdata).enterBlock(type, detail);
        // Returning 0 from each callback lets md4c go on parsing.
        return 0;
    };
    parser.leave_block = [](MD_BLOCKTYPE, void*, void* userdata) {
        builder(userdata).leave();
        return 0;
    };
    parser.enter_span = [](MD_SPANTYPE type, void* detail, void* userdata) {
        builder(userdata).enterSpan(type, detail);
        return 0;
    };
    parser.leave_span = [](MD_SPANTYPE, void*, void* userdata) {
        builder(userdata).leave();
        return 0;
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* userdata) {
        builder(userdata).text(type, QString::fromUtf8(text, qsizetype(size)));
        return 0;
    };
    const QByteArray utf8 = body.toUtf8();
    // The builder's address is the userdata that each callback casts back through builder.
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &tree);
    return root;
}

QString plainText(const Node& node)
{
    switch (node.kind) {
    case NodeKind::text:
    case NodeKind::code:
    case NodeKind::codeBlock:
    // These kinds keep their text on the node; an image's alternative text was folded into it when
    // the image was closed.
    case NodeKind::image: return node.text;
    case NodeKind::lineBreak: return QStringLiteral("\n");
    default: break;
    }
    QString text;
    for (const Node& child : node.children)
        text += plainText(child);
    return text;
}

} // namespace markdown
