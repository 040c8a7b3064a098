// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// The option box of the delegate's editors. Internal to the library.

#include <QComboBox>

namespace OrvQt {

// The box of an option editor: while no entry is chosen it shows its placeholder text, as
// Qt 6's combo box does and Qt 5's does not.
class OptionBox : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY(OptionBox)

public:
    explicit OptionBox(QWidget *parent);
    ~OptionBox() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace OrvQt
