#pragma once
// Receiver of a message box's answer: the index of the pressed button (0 first, 1 second).

class ToastBox;

class ToastBoxDelegate {
  public:
    virtual ~ToastBoxDelegate() = default;
    virtual void clickedButtonAtIndex(ToastBox* box, int index) = 0;
};
