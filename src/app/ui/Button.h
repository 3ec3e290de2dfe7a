// A push button in one of the application's colour variants and sizes.
#pragma once

#include <QPushButton>

class Button : public QPushButton
{
    Q_OBJECT

public:
    enum class Variant { Primary, Secondary, Danger, Ghost };
    Q_ENUM(Variant)
    enum class Size { Small, Medium, Large };
    Q_ENUM(Size)

    explicit Button(QWidget *parent = nullptr);
    explicit Button(const QString &text, QWidget *parent = nullptr);
    Button(const QString &text, Variant variant, Size size = Size::Medium, QWidget *parent = nullptr);

    Variant variant() const { return m_variant; }
    void setVariant(Variant variant);

    // Named buttonSize because QWidget::size() is the widget's geometry.
    Size buttonSize() const { return m_size; }
    void setButtonSize(Size size);

    // The names the style sheet selects on: "primary", "secondary", "danger", "ghost"; "sm", "md", "lg".
    static QString variantName(Variant variant);
    static QString sizeName(Size size);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyEnabledLook();
    void restyle();

    Variant m_variant = Variant::Primary;
    Size m_size = Size::Medium;
};
