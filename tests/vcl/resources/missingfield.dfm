object TestForm: TTestForm
  object Panel: TPanel
  end
end
