object TestForm: TTestForm
  Caption = 'unterminated
end
