// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The rules by which the attribute lists take a record: the catalogue's switches, the filter
// pattern, the selection a fill lists by and its widest form, the fill's matcher and the
// show rule of the upper rows.

#include <orv/catalogue/attributedefinition.h>

#include <QByteArray>
#include <QString>

#include <vector>

class AttributesSelectionDialog;

namespace OrvQt {

struct AttributeListKind;
class WildcardSearch;

namespace AttributeLists {

// the file name the library's status reports give
constexpr const char *SourceFile = "orv_qt";
constexpr const char *ByPromptKey = "edt_disp_attr_by_prompt";
constexpr const char *ShowObsoleteKey = "edt_show_obsolete_attrs";

// Reads a switch preset to false; answers false when the lookup fails.
bool readSwitch(const char *key, bool *value);
// Reads the switch `key` into `value`; when it cannot be read, reports it for the source line
// `line`, with `what` the read was for and what is `kept` as it was, and answers false.
bool readSwitchOrReport(const char *key, bool *value, int line, const char *what, const char *kept);
// Reports a catalogue iteration of `entityDID` that failed, for the source line `line`, with
// `what` it was for and what is `kept` as it was.
void reportFailedIteration(int entityDID, int line, const char *what, const char *kept);

// The filter text as the catalogue's matcher takes it: at most 64 bytes, never cut inside a
// character.
QByteArray matchPattern(const QString &filterText);

inline bool sharesEntity(quint32 entityMask, int selectedMask)
{
    return (entityMask & static_cast<quint32>(selectedMask)) != 0;
}

// The bytes a row is shown and matched by: the prompt when by-prompt, else the name; an
// attribute without a prompt shows and matches by its name.
struct LabelField
{
    const char *bytes;
    int length;
};

LabelField labelField(const AttributeDefinition &record, bool byPrompt);

// text == fieldText(field, width), without decoding an ASCII field.
bool fieldEquals(const QString &text, const char *field, int width);

// What a fill lists by: the entity, the group and the filter text.
struct FillSelection
{
    int mask = 0;
    bool groupFilter = false;
    QString group;
    QString text;
};

FillSelection selectionOf(AttributesSelectionDialog &dialog, const AttributeListKind &kind);
// Every entity of the dialog's list, every group, no text: what a fill of a dialog just
// opened lists, and all that any later selection can show.
FillSelection widestSelection(const AttributeListKind &kind);
bool isWidest(const FillSelection &selection, const AttributeListKind &kind);

// The fill's tests of one record, in their order.
class FillRule
{
public:
    FillRule(const FillSelection &selection, bool byPrompt, bool showObsolete);

    bool lists(const AttributeDefinition &record) const;

private:
    int m_mask;
    bool m_groupFilter;
    QByteArray m_group;
    QByteArray m_pattern;
    bool m_everyCandidate;
    bool m_byPrompt;
    bool m_showObsolete;
};

// The entity, group and filter text that decide which upper rows show, the chosen
// attributes aside.
struct ShowRule
{
    int mask = 0;
    QString group;
    QString text;
    bool byPrompt = false;
    bool groupFilter = false;
    bool textFilter = false;
    std::vector<char> groupShown; // by group number
    const WildcardSearch *search = nullptr;

    bool showsGroup(const AttributeDefinition &record) const
    {
        return !groupFilter || fieldEquals(group, record.group, AttributeDefinition::GroupWidth);
    }

    // The rule for a record that the upper table need not hold.
    bool shows(const AttributeDefinition &record) const;
};

} // namespace AttributeLists
} // namespace OrvQt
