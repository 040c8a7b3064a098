// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "matchrules_p.h"

#include <orv/catalogue/hostservices.h>
#include <orv/catalogue/utf8cut_p.h>
#include <orv/dialogs/attributelists.h>
#include <orv/dialogs/wildcardsearch.h>
#include <orv/logging.h>

#include <host/AttributesSelectionDialog.h>

namespace OrvQt {
namespace AttributeLists {

namespace {

// The catalogue's pattern matcher takes at most this many characters.
constexpr int MaxPatternBytes = 64;

// Combines the entity masks of the kind's table into one: masks 1 and 4 give 5. A kind without
// entities gives 0, which no record shares.
quint32 widestMask(const AttributeListKind &kind)
{
    quint32 mask = 0;
    for (int i = 0; i < kind.entityCount; ++i)
        mask |= kind.entities[i].mask.toUInt();
    return mask;
}

} // namespace

bool readSwitch(const char *key, bool *value)
{
    *value = false;
    // The lookup fills a third argument as well; its answer is not used here.
    char unused = 0;
    return pim__cfg_get(key, value, &unused) == 0;
}

bool readSwitchOrReport(const char *key, bool *value, int line, const char *what, const char *kept)
{
    if (readSwitch(key, value))
        return true;
    // The library's report gets only the source name and the line. `what` and `kept` go to the
    // debug log alone.
    pim__log_status_check(SourceFile, line);
    qCDebug(lcOrvQt, "%s: the switch %s could not be read; %s", what, key, kept);
    return false;
}

void reportFailedIteration(int entityDID, int line, const char *what, const char *kept)
{
    pim__log_status_check(SourceFile, line);
    qCDebug(lcOrvQt, "%s: the catalogue iteration of entity %d failed; %s", what, entityDID, kept);
}

// A torn character would match nothing. The record's names are UTF-8, so the pattern is too:
// in the local 8-bit encoding a non-ASCII text would match nothing on a single-byte code page.
QByteArray matchPattern(const QString &filterText)
{
    // FillRule recognises this pattern and then leaves the matcher out altogether.
    if (filterText.isEmpty())
        return QByteArrayLiteral("*");
    QByteArray pattern = filterText.toUtf8();
    // The limit counts UTF-8 bytes, not characters: 22 characters of three bytes make 66 bytes,
    // and the cut falls at 63, after the 21st, since byte 64 belongs to the 22nd.
    if (pattern.size() <= MaxPatternBytes)
        return pattern;
    pattern.truncate(utf8CutLength(pattern.constData(), pattern.size(), MaxPatternBytes));
    return pattern;
}

// The answer points into `record`, so it holds only as long as the record does. Read it by its
// length: a field that is full has no terminator.
LabelField labelField(const AttributeDefinition &record, bool byPrompt)
{
    if (byPrompt) {
        const int length = fieldLength(record.prompt, AttributeDefinition::PromptWidth);
        if (length > 0)
            return {record.prompt, length};
    }
    return {record.name, fieldLength(record.name, AttributeDefinition::NameWidth)};
}

bool fieldEquals(const QString &text, const char *field, int width)
{
    const int length = fieldLength(field, width);
    if (!isAscii(field, length))
        return text == fieldText(field, width);
    // ASCII bytes read the same in Latin-1 as in UTF-8, so this comparison needs no decoded copy.
    return text == QLatin1String(field, length);
}

FillSelection selectionOf(AttributesSelectionDialog &dialog, const AttributeListKind &kind)
{
    FillSelection selection;
    selection.mask = dialog.getSelectedEntityMask();
    selection.group = dialog.getSelectedGroupName();
    // The entry for all groups is known by its text alone. The filter stays off when the dialog
    // answers exactly that message.
    selection.groupFilter = selection.group != messageText(kind.allGroupsForFill);
    selection.text = dialog.getUserFilterText();
    return selection;
}

FillSelection widestSelection(const AttributeListKind &kind)
{
    FillSelection selection;
    // Only the mask needs setting: the defaults already mean no group filter and no text.
    selection.mask = int(widestMask(kind));
    return selection;
}

bool isWidest(const FillSelection &selection, const AttributeListKind &kind)
{
    const quint32 widest = widestMask(kind);
    // Extra bits do no harm: with a widest mask of 5, a selection of 7 is widest and one of 4 is
    // not.
    return !selection.groupFilter && selection.text.isEmpty()
        && (quint32(selection.mask) & widest) == widest;
}

// m_everyCandidate is computed from m_pattern, so m_pattern must stay declared before it in the
// class.
FillRule::FillRule(const FillSelection &selection, bool byPrompt, bool showObsolete)
    : m_mask(selection.mask),
      m_groupFilter(selection.groupFilter),
      // compared with the record's UTF-8 group, so in UTF-8 whatever the code page
      m_group(selection.group.toUtf8()),
      m_pattern(matchPattern(selection.text)),
      // "*" matches every candidate: the matcher need not be asked about each
      m_everyCandidate(m_pattern == "*"),
      m_byPrompt(byPrompt),
      m_showObsolete(showObsolete)
{
}

bool FillRule::lists(const AttributeDefinition &record) const
{
    if (!sharesEntity(quint32(record.entityMask), m_mask))
        return false;
    // The copy is handed over as room for a terminated field, so it must live as long as `group`
    // is used.
    QByteArray groupCopy;
    const char *group = terminatedField(record.group, AttributeDefinition::GroupWidth, groupCopy);
    if (m_groupFilter && pim__str_cmp_nc(group, m_group.constData()) != 0)
        return false;
    // This holds even when that group is the one selected: the fill then lists none of its records
    // while the switch is off.
    if (!m_showObsolete && pim__str_cmp_nc(group, "Obsolete") == 0)
        return false;
    if (m_everyCandidate)
        return true;
    QByteArray nameCopy;
    const char *name = terminatedField(record.name, AttributeDefinition::NameWidth, nameCopy);
    const char *candidate = name;
    QByteArray promptCopy;
    if (m_byPrompt) {
        const char *prompt =
            terminatedField(record.prompt, AttributeDefinition::PromptWidth, promptCopy);
        candidate = pim__nls_nlsa_get_att_prompt(name, prompt);
        // an attribute without a prompt is matched by its name
        if (!candidate || !*candidate)
            candidate = name;
    }
    // Only the low byte of the matcher's answer counts: 1 is a match, 0x100 is not.
    return (pim__str_cmp_reg(candidate, m_pattern.constData()) & 0xFF) != 0;
}

bool ShowRule::shows(const AttributeDefinition &record) const
{
    if (!sharesEntity(quint32(record.entityMask), mask))
        return false;
    // `search` is read only under this flag, so whoever sets the flag must set the pointer too.
    if (textFilter) {
        const LabelField label = labelField(record, byPrompt);
        if (!search->matchesUtf8(label.bytes, label.length))
            return false;
    }
    return showsGroup(record);
}

} // namespace AttributeLists
} // namespace OrvQt
