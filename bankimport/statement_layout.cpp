/*
 * Works out which layout a CSV header row is and which role each of its columns plays. User
 * layouts are tried before the built-in ones and must match the whole header after folding. A
 * built-in layout instead names each cell by its role's list of names, first as it stands and then
 * with its parenthesized part removed. In either case repeated single roles are cleared and the
 * result must still hold a date, a description and a money column. foldHeaderCell is the single
 * comparison rule for header cells and layout names throughout.
 */
#include "bankimport/statement_layout.h"

#include <algorithm>

#include "bankimport/import_messages.h"
#include "bankimport/statement_values.h"

namespace tallyleaf::bankimport {
namespace {

using Names = std::vector<std::string_view>;

struct RoleNames {
    ColumnRole role;
    // Folded once when the table is built, so every comparison is between two folded cells.
    std::vector<std::string> foldedNames;
};

struct BuiltInLayout {
    const char* name;
    std::vector<RoleNames> roles;
};

RoleNames roleNamed(ColumnRole role, const Names& names) {
    RoleNames result{role, {}};
    for (const std::string_view name : names) result.foldedNames.push_back(foldHeaderCell(name));
    return result;
}

// Tried in this order; each header cell takes the first role one of whose names it is.
const std::vector<BuiltInLayout>& builtInLayouts() {
    // Built once on first use; function-local static initialization runs one time even when
    // several threads call.
    static const std::vector<BuiltInLayout> layouts = [] {
        const Names dates = {"日付",   "取引日",     "年月日", "お取引日",
                             "取扱日", "取引年月日", "勘定日"};
        const Names descriptions = {"摘要", "お取引内容", "取引内容",
                                    "内容", "取引区分",   "摘要内容"};
        const Names balances = {"残高", "差引残高", "現在残高", "残高金額"};
        const Names rowIds = {"取引順番号", "明細番号", "通番", "取引番号", "照会番号"};
        const Names memos = {"メモ", "備考", "摘要メモ"};
        return std::vector<BuiltInLayout>{
            {messages::kLayoutBank,
             {roleNamed(ColumnRole::date, dates), roleNamed(ColumnRole::description, descriptions),
              roleNamed(ColumnRole::paidOut, {"お支払金額", "出金金額", "出金", "支払金額",
                                              "お引出し金額", "お引出し", "引出金額", "払戻金額"}),
              roleNamed(ColumnRole::paidIn, {"お預り金額", "お預かり金額", "入金金額", "入金",
                                             "預入金額", "お預入れ金額", "お預入れ"}),
              roleNamed(ColumnRole::balance, balances), roleNamed(ColumnRole::rowId, rowIds),
              roleNamed(ColumnRole::memo, memos)}},
            {messages::kLayoutBankSigned,
             {roleNamed(ColumnRole::date, dates), roleNamed(ColumnRole::description, descriptions),
              roleNamed(ColumnRole::signedAmount, {"金額", "入出金額", "取引金額"}),
              roleNamed(ColumnRole::balance, balances), roleNamed(ColumnRole::rowId, rowIds),
              roleNamed(ColumnRole::memo, memos)}},
            // 支払区分, 支払方法, 今回支払金額 and 支払総額 stand beside these and are read as
            // nothing.
            {messages::kLayoutCard,
             {roleNamed(ColumnRole::date, {"利用日", "ご利用日", "利用年月日", "ご利用年月日"}),
              roleNamed(ColumnRole::description,
                        {"利用店名", "ご利用店名", "利用店名・商品名", "ご利用店名・商品名",
                         "利用店名（・商品名）", "ご利用先", "利用先", "ご利用内容"}),
              roleNamed(ColumnRole::paidOut, {"利用金額", "ご利用金額", "利用金額（円）"}),
              roleNamed(ColumnRole::memo, memos)}},
        };
    }();
    return layouts;
}

// "ご利用店名(及び商品名)" and "利用金額(円)" say what their first words say.
std::string withoutParenthesized(std::string_view folded) {
    std::string result;
    int depth = 0;
    for (const char c : folded) {
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            result += c;
        }
    }
    return result;
}

bool isMoneyRole(ColumnRole role) {
    return role == ColumnRole::paidOut || role == ColumnRole::paidIn ||
           role == ColumnRole::signedAmount;
}

bool mayRepeat(ColumnRole role) {
    return role == ColumnRole::description || role == ColumnRole::memo;
}

// Keeps the first column of each role that may not repeat; the others are read as nothing.
std::vector<ColumnRole> withSingleRoles(std::vector<ColumnRole> columns) {
    std::vector<ColumnRole> seen;
    for (ColumnRole& role : columns) {
        if (role == ColumnRole::none || mayRepeat(role)) continue;
        if (std::ranges::find(seen, role) != seen.end()) {
            role = ColumnRole::none;
        } else {
            seen.push_back(role);
        }
    }
    return columns;
}

std::vector<std::string> foldedFields(const std::vector<std::string>& fields) {
    std::vector<std::string> folded;
    folded.reserve(fields.size());
    for (const std::string& field : fields) folded.push_back(foldHeaderCell(field));
    while (!folded.empty() && folded.back().empty()) folded.pop_back();
    return folded;
}

std::optional<StatementLayout> matchUserLayout(const CsvRecord& header,
                                               const std::vector<std::string>& foldedHeader,
                                               const StatementLayout& layout) {
    // The user layout must match the file's whole header, cell for cell after folding, or it is
    // not used.
    if (foldedFields(layout.header) != foldedHeader) return std::nullopt;
    std::vector<ColumnRole> columns(header.fields.size(), ColumnRole::none);
    // Roles are copied by position; header columns past the saved roles stay none, and saved roles
    // past the header are cut.
    std::copy_n(layout.columns.begin(), std::min(layout.columns.size(), columns.size()),
                columns.begin());
    columns = withSingleRoles(std::move(columns));
    if (!readsStatement(columns)) return std::nullopt;
    // The layout keeps the file's own header fields, not the saved ones.
    return StatementLayout{layout.name, header.fields, std::move(columns)};
}

std::optional<StatementLayout> matchBuiltInLayout(const CsvRecord& header,
                                                  const BuiltInLayout& layout) {
    std::vector<ColumnRole> columns;
    columns.reserve(header.fields.size());
    for (const std::string& field : header.fields) {
        const std::string folded = foldHeaderCell(field);
        const std::string shortened = withoutParenthesized(folded);
        ColumnRole found = ColumnRole::none;
        for (const RoleNames& role : layout.roles) {
            // A cell is named when its folded text or its parenthesis-free form equals one of the
            // names; the first role in the layout's list wins.
            const bool named = std::ranges::any_of(role.foldedNames, [&](const std::string& name) {
                return name == folded || name == shortened;
            });
            if (named) {
                found = role.role;
                break;
            }
        }
        columns.push_back(found);
    }
    columns = withSingleRoles(std::move(columns));
    if (!readsStatement(columns)) return std::nullopt;
    return StatementLayout{layout.name, header.fields, std::move(columns)};
}

std::optional<StatementLayout> recognize(const CsvRecord& header,
                                         const std::vector<StatementLayout>& userLayouts,
                                         std::optional<std::string_view> onlyName) {
    const std::string foldedName = onlyName ? foldHeaderCell(*onlyName) : std::string();
    const auto wanted = [&](std::string_view name) {
        // With no name given every layout is wanted; otherwise names are compared after folding.
        return !onlyName || foldHeaderCell(name) == foldedName;
    };
    const std::vector<std::string> foldedHeader = foldedFields(header.fields);
    bool userNamed = false;
    for (const StatementLayout& layout : userLayouts) {
        if (!wanted(layout.name)) continue;
        userNamed = true;
        // The first user layout that matches wins, before any built-in layout is tried.
        if (auto found = matchUserLayout(header, foldedHeader, layout)) return found;
    }
    // A name that a user layout carries is not looked up among the built-ins, even when that
    // layout did not match.
    if (onlyName && userNamed) return std::nullopt;
    for (const BuiltInLayout& layout : builtInLayouts()) {
        if (!wanted(layout.name)) continue;
        if (auto found = matchBuiltInLayout(header, layout)) return found;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> builtInLayoutNames() {
    std::vector<std::string> names;
    // Names in the order the layouts are tried.
    for (const BuiltInLayout& layout : builtInLayouts()) names.emplace_back(layout.name);
    return names;
}

std::string foldHeaderCell(std::string_view cell) {
    // Folds to half-width and then removes ASCII spaces, so "お 取引日" and "お取引日" fold alike.
    std::string folded = halfWidthCell(cell);
    std::erase(folded, ' ');
    return folded;
}

bool readsStatement(const std::vector<ColumnRole>& columns) {
    const auto has = [&](ColumnRole role) {
        return std::ranges::find(columns, role) != columns.end();
    };
    // Needs a date, a description and at least one of paidOut, paidIn or signedAmount; balance,
    // row id and memo are optional.
    return has(ColumnRole::date) && has(ColumnRole::description) &&
           std::ranges::any_of(columns, isMoneyRole);
}

std::optional<StatementLayout> recognizeLayout(const CsvRecord& header,
                                               const std::vector<StatementLayout>& userLayouts) {
    return recognize(header, userLayouts, std::nullopt);
}

std::optional<StatementLayout> recognizeNamedLayout(const CsvRecord& header,
                                                    const std::vector<StatementLayout>& userLayouts,
                                                    std::string_view name) {
    return recognize(header, userLayouts, name);
}

bool isLayoutName(const std::vector<StatementLayout>& userLayouts, std::string_view name) {
    const std::string folded = foldHeaderCell(name);
    const auto named = [&](std::string_view candidate) {
        return foldHeaderCell(candidate) == folded;
    };
    // True when the folded name matches any user layout or any built-in layout, so a spelling that
    // differs only in width or spaces still counts.
    return std::ranges::any_of(userLayouts,
                               [&](const auto& layout) { return named(layout.name); }) ||
           std::ranges::any_of(builtInLayoutNames(), named);
}

}  // namespace tallyleaf::bankimport
